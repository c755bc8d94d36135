// The look of the play scene: colours and sizes shared by its screens, bars and templates.
#pragma once

#include "controller/WaveBarColors.h"
#include "platform/Math.h"

namespace zel::style {

inline Color rgb(int r, int g, int b, float a = 1.0f) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a);
}

inline const Color kBackground = rgb(24, 28, 52);
// Panels are solid: nothing of the board shows through their text.
inline const Color kPanel = rgb(38, 44, 78);
inline const Color kPanelLight = rgb(58, 66, 110);
inline const Color kOverlay = rgb(10, 12, 26, 0.72f);
inline const Color kText = rgb(250, 250, 255);
inline const Color kTextDim = rgb(170, 178, 214);
inline const Color kAccent = rgb(255, 196, 61);
inline const Color kPlay = rgb(61, 220, 151);
inline const Color kDanger = rgb(239, 71, 111);
inline const Color kCoin = rgb(255, 200, 40);
inline const Color kCoinFace = rgb(240, 170, 20);
inline const Color kLock = rgb(30, 34, 60);
// The pill of a refusal's word: a red that white text reads on.
inline const Color kRefusal = rgb(196, 38, 74);
// The wave bar's colours (the fill and the freeze colour are the controller's).
inline const Color kWaveFill = kWaveFillColor;
inline const Color kWaveTrack = rgb(70, 78, 120);
inline const Color kTower = rgb(92, 104, 168);
inline const Color kGroundTop = rgb(70, 80, 140);
inline const Color kGroundBottom = rgb(48, 56, 104);
inline const Color kFloor = rgb(34, 40, 76);
inline const Color kBlockLabel = rgb(34, 36, 60);
inline const Color kHand = rgb(255, 238, 220);

}  // namespace zel::style
