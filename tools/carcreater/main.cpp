// carcreater: assembles a drivable car template from a body model and a reference car.
//
//   carcreater --model tools/carcreater/models/Suv.json --out content/Protos/Car/Suv.json
//              [--reference Protos/Car/Hatchback] [--name Suv] [--set Path:Type.field=<json>]...
//
// The body colliders' hull meshes are written next to the content folder's other assets
// (content/<hull path>.json) when they are not there yet.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/SceneFile.h"
#include "tools/carcreater/Assemble.h"

namespace {

// Returns 2, the exit status for a bad command line; failures after parsing exit with 1.
int Usage() {
    std::fprintf(
        stderr,
        "usage: carcreater --model <model.json> --out <car.json> [--reference <Protos/Car/X>] [--name N]\n"
        "                  [--set Path:Type.field=<json>]... [--content <dir>]\n");
    return 2;
}

// Writes one hull as JSON, with each vertex as an [x, y, z] triple and the indices as a flat
// array. With content folder "content", the hull path "Protos/Car/Hulls/Door" becomes
// "content/Protos/Car/Hulls/Door.json".
bool WriteHull(const std::string& contentDir, const Crashline::CarCreaterTool::Hull& hull) {
    std::filesystem::path file = std::filesystem::path(contentDir) / (hull.path + ".json");
    // An existing file counts as success and keeps its contents, so a changed hull under the same
    // path is written only after the old file is deleted.
    if (std::filesystem::exists(file)) return true;
    std::filesystem::create_directories(file.parent_path());
    engine::Json j;
    j["vertices"] = engine::Json::array();
    for (const engine::Vector3& v : hull.mesh->vertices) j["vertices"].push_back({v.x, v.y, v.z});
    j["indices"] = hull.mesh->indices;
    std::ofstream out(file);
    out << j.dump() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Crashline::AssembleOptions options;
    std::string modelFile, outFile, contentDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i onto it, so the loop does not read the value as
        // an option. At the end of the line it yields an empty string: "--model a.json --out"
        // leaves outFile empty and ends in Usage.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--model")
            modelFile = next();
        else if (a == "--out")
            outFile = next();
        else if (a == "--reference")
            options.reference = next();
        else if (a == "--name")
            options.name = next();
        else if (a == "--set")
            options.settings.push_back(next());
        else if (a == "--content")
            contentDir = next();
        else
            return Usage();
    }
    if (modelFile.empty() || outFile.empty()) return Usage();
    std::ifstream in(modelFile);
    if (!in) {
        std::fprintf(stderr, "carcreater: cannot read %s\n", modelFile.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    options.modelText = text.str();
    // The file name stands in for the model in load errors.
    options.modelName = modelFile;

    engine::AppConfig config;
    config.headless = true;
    config.contentDir = contentDir;
    // The engine and an active scene have to exist before AssembleCar, which instantiates the
    // model as a live object in that scene.
    engine::App app(config);
    engine::SceneManager::CreateEmptyScene("Assembly");

    std::string error;
    std::vector<Crashline::CarCreaterTool::Hull> hulls;
    engine::GameObject* car = Crashline::AssembleCar(options, &error, &hulls);
    if (!car) {
        std::fprintf(stderr, "carcreater: %s\n", error.c_str());
        return 1;
    }
    // Hulls go out before the car, so a failed hull ends the run with the car file not yet
    // written. Hulls written earlier in the loop stay on disk. The folder comes from the running
    // application, not directly from the --content argument.
    for (const auto& hull : hulls)
        if (!WriteHull(engine::Application::ContentPath(), hull)) {
            std::fprintf(stderr, "carcreater: cannot write hull %s\n", hull.path.c_str());
            return 1;
        }
    // Made absolute first, so a relative --out is taken from the working directory.
    if (!engine::SaveTemplate(std::filesystem::absolute(outFile).string(), car)) {
        std::fprintf(stderr, "carcreater: cannot write %s\n", outFile.c_str());
        return 1;
    }
    std::printf("carcreater: wrote %s (%zu hulls)\n", outFile.c_str(), hulls.size());
    return 0;
}
