#include "game/ads/FaceBookImplemention.h"
