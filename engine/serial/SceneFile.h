#pragma once
// Scene and template files: JSON under the content folder.
//
//   content/scenes/<Name>.json   { "objects": [ <object>, ... ] }        a scene, roots in order
//   content/<Path>.json          { "root": <object> }                    a template ("Protos/Car/Car1")
//
//   <object> := { "name": "Car", "id": 1, "active": true, "layer": "Vehicles" (or 8), "tag": "Player",
//                 "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees) or [x, y, z, w],
//                 "scale": [x, y, z],
//                 "components": [ { "type": "Rigidbody", "id": 2, "enabled": true, "<field>": value, ... } ],
//                 "children": [ <object>, ... ] }
//            |  { "template": "Protos/Road/Straight", "id": 5, "name": ..., "active": ..., "layer": ...,
//                 "tag": ..., "position": ..., "rotation": ..., "scale": ...,
//                 "overrides": [ { "path": "Child/Sub", "component": "LevelUnit", "field": "timeLimit",
//                                  "value": 60 } ] }
//
// A template instance is a copy of the template made while the file is read; its "path" is
// below the instance ("" is the instance itself) and its id stands for the instance's root.
// Component fields sit in the component object next to "type", "id" and "enabled"; a
// "Transform" entry may only carry an id. Every missing member keeps the C++ default.
//
// References, in fields of type Ref<T>:
//   {"ref": <id>}                                 an object or component of the same file; where a
//                                                 component is wanted, an object's id gives its Transform
//   {"asset": "<template path>"}                  a template root
//   {"asset": "<template path>", "component": "<Type>"}   a component of a template's root
//   null                                          none
//
// Reading is two passes (all objects and components first, then the fields), so references
// may point forward. Everything is built inside a construction batch: Awake and OnEnable run
// once the whole file is built, in hierarchy order. A malformed file (bad JSON, an unknown
// type, member or field, a value of the wrong type, a dangling reference, a missing template)
// logs ONE error line naming the file, the object path and the field:
//   "scenes/Level.json: Root/Gate: LevelUnit.timeLimit: expected a number"
// and nothing of it is kept.
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/JsonFwd.h"

namespace engine {

class GameObject;

/// Builds the objects of a scene text into the active scene (roots in file order) and wakes
/// them when no outer construction batch is open. `fileName` names the file in the error
/// line. False when malformed: one error is logged (and put in *error) and nothing is kept.
bool LoadSceneText(std::string_view text, const std::string& fileName,
                   std::vector<GameObject*>* roots = nullptr, std::string* error = nullptr);
/// content/scenes/<name>.json; what the scene manager's loader calls.
bool LoadSceneFile(const std::string& name, std::vector<GameObject*>* roots = nullptr,
                   std::string* error = nullptr);
/// Builds a template text's root as a template (never awake, not in any scene).
/// nullptr (one error logged) when malformed. Resources::LoadTemplate caches these.
GameObject* LoadTemplateText(std::string_view text, const std::string& fileName,
                             std::string* error = nullptr);

/// {"objects": [...]} of live trees; references outside them are written as templates or null.
Json SceneToJson(const std::vector<GameObject*>& roots);
/// {"root": ...} of one tree.
Json TemplateToJson(const GameObject* root);
/// Writes the JSON to an absolute file path (through a temporary file, so a failed write keeps
/// the old file). False (logged) when the file cannot be written.
bool SaveScene(const std::string& filePath, const std::vector<GameObject*>& roots);
bool SaveTemplate(const std::string& filePath, const GameObject* root);

}  // namespace engine
