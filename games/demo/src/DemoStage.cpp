/*
 * Builds the second scene's stage. It asks the host for a layer viewport window the size of the
 * game view and puts the title picture behind it. It then draws three layers by hand: an indexed
 * star, a true-colour figure with a soft alpha plane, and a bordered box. Finally it shows all
 * three and raises the figure layer's alpha in steps while the caller waits.
 */
#include "DemoStage.h"
#include "DemoLog.h"

#include "compose/FCLayerViewport.h"
#include "scenario/FCOasys.h"
#include "scenario/FCScenario.h"
#include "surface/FCVSurface24.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr int starLayer = 10;
constexpr int characterLayer = 20;
constexpr int boxLayer = 30;
constexpr int keyIndex = 0;
constexpr int starIndex = 1;

// A gold diamond on the key index.
void drawStar(FCLayerViewport& stage) {
    stage.openLayer(starLayer, demoStage::starSize, demoStage::starSize, 0, 0, demoStage::starSize,
                    demoStage::starSize, demoStage::starX, demoStage::starY, demoStage::starSize,
                    demoStage::starSize, 0, 0, keyIndex, 16, -1, 0);
    UxLayerVSurface8& star = *stage.layerAt(starLayer)->surface.indexedSurface();
    const unsigned gold = demoStage::starColour;
    // The colour constants keep red in the low byte, so red, green and blue are bytes 0, 1 and 2;
    // 0x00D7FF gives 255, 215, 0.
    star.setColor(starIndex, gold & 0xFF, (gold >> 8) & 0xFF, (gold >> 16) & 0xFF);
    const int half = demoStage::starSize / 2;
    for (int y = 0; y < demoStage::starSize; ++y) {
        for (int x = 0; x < demoStage::starSize; ++x) {
            // A pixel is inside when its distance from the centre along x plus along y is below
            // half the size: with 64, half is 32, so (32, 0) is out and (32, 1) is in.
            const bool inside = std::abs(x - half) + std::abs(y - half) < half;
            star.row(y)[x] = BYTE(inside ? starIndex : keyIndex);
        }
    }
}

// An ellipse whose alpha plane fades out over its last eight pixels.
void drawCharacter(FCLayerViewport& stage) {
    const int w = demoStage::characterWidth;
    const int h = demoStage::characterHeight;
    stage.openLayer(characterLayer, w, h, 0, 0, w, h, demoStage::characterX, demoStage::characterY,
                    w, h, 0, 0, -2, 0, -1, FCLayerViewport::trueColourFlag);
    UxLayerVSurface24& figure = *stage.layerAt(characterLayer)->surface.trueColourSurface();
    figure.fill(demoStage::characterColour);
    figure.createAlpha(0);
    const double rx = w / 2.0;
    const double ry = h / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - rx) / rx;
            const double dy = (y + 0.5 - ry) / ry;
            // A distance of 1 is the ellipse edge, and the rx / 8 scale makes alpha full a tenth
            // of the radius inside it. With width 160, rx is 80, so that is 8 pixels across; with
            // height 240 it is 12 pixels up and down.
            const double inside = (1.0 - std::sqrt(dx * dx + dy * dy)) * rx / 8.0;
            // The clamp turns the negative values outside the ellipse into 0 and the values deep
            // inside into 255.
            figure.alpha()->row(y)[x] = BYTE(std::clamp(inside, 0.0, 1.0) * 255.0);
        }
    }
}

void drawBox(FCLayerViewport& stage) {
    stage.openLayer(boxLayer, demoStage::boxWidth, demoStage::boxHeight, 0, 0, demoStage::boxWidth,
                    demoStage::boxHeight, demoStage::boxX, demoStage::boxY, demoStage::boxWidth,
                    demoStage::boxHeight, 0, 0, -2, demoStage::boxLevel, -1,
                    FCLayerViewport::trueColourFlag);
    UxLayerVSurface24& box = *stage.layerAt(boxLayer)->surface.trueColourSurface();
    box.fill(0xE0E0E0);
    // The inner fill is inset by 2 on each side, leaving a 2-pixel border of the light grey from
    // the first fill.
    box.fill(demoStage::boxColour, 2, 2, demoStage::boxWidth - 4, demoStage::boxHeight - 4);
}

FCLayerViewport* requestStage(FCOasys& host) {
    UxWindowRequest request;
    request.kind = 14;
    request.name = "stage";
    // A game size of 0 or less from the host falls back to 640 by 480.
    request.rect = {0, 0, host.gameWidth() > 0 ? host.gameWidth() : 640,
                    host.gameHeight() > 0 ? host.gameHeight() : 480};
    FCVWin* window = host.requestWindow(request);
    // The cast happens only when the returned window reports the kind that was requested;
    // otherwise, or with no window, the result is null.
    return window && window->kind() == 14 ? static_cast<FCLayerViewport*>(window) : nullptr;
}

} // namespace

void demoStage::show(FCScenario* scenario) {
    FCOasys& host = *scenario->host();
    FCLayerViewport* stage = requestStage(host);
    if (!stage) {
        demoLog("second: no stage");
        return;
    }
    host.setLayerViewport(stage->handle(), stage);
    // The title picture is the background; the first layer is not needed.
    stage->closeLayer(0, false);
    auto* background = new FCVSurface24(false);
    background->load("title.png");
    stage->setBackground(background);
    drawStar(*stage);
    drawCharacter(*stage);
    drawBox(*stage);
    for (int layer : {starLayer, characterLayer, boxLayer}) {
        stage->showLayer(layer, FCLayerViewport::effectComposeOnly, -1);
    }
    stage->invalidateLayer(-1, true);
    demoLog("second: stage shown");
    // Eight steps 40 ms apart set the figure layer's alpha to 2, 4, up to 16, taking about 320 ms
    // before show returns.
    for (int level = 2; level <= 16; level += 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        stage->setLayerAlpha(characterLayer, level, true);
    }
    demoLog("second: character faded in");
}
