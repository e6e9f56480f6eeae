// Puts every screen under the canvas in drawing order and wires the screen components into
// the screen root and the ad placeholders beside the ads wrapper.
#include "scene/ScreensBuilder.h"

#include "engine/ui/Canvas.h"
#include "flow/AdPlaceholders.h"
#include "flow/AdsController.h"
#include "flow/ListenBackButton.h"
#include "flow/MainCanvas.h"
#include "flow/SelectPageBar.h"
#include "scene/AdsScreen.h"
#include "scene/FaderScreen.h"
#include "scene/FocusRingScreen.h"
#include "scene/HomeScreen.h"
#include "scene/InGamePanel.h"
#include "scene/LevelBanner.h"
#include "scene/LevelSelectScreen.h"
#include "scene/PauseScreen.h"
#include "scene/ResultCards.h"
#include "scene/ScreenTuning.h"
#include "scene/SecondGameCard.h"

namespace game {

void ScreensBuilder::Build(engine::Scene& scene, MainCanvas& canvas) {
    using namespace screens;
    Node& canvasNode = *canvas.node();
    engine::Canvas& widgetCanvas = *canvasNode.GetComponent<engine::Canvas>();
    const Art art;

    ListenBackButton& backKey = canvasNode.AddChild("BackKey").AddComponent<ListenBackButton>();

    // Drawn in this order, each over the ones before. The home and selection screens are
    // never up together.
    canvas.backGroundScript = &BuildHomeBackground(canvasNode, art);
    canvas.inGameScript = &BuildInGame(canvasNode, art);
    const SelectScreen select = BuildSelect(canvasNode, art, widgetCanvas, backKey);
    canvas.selectLevelScript = select.screen;
    SelectPageBar* pageBar = select.pageBar;
    canvas.startGameScript =
        &BuildHome(canvasNode, art, [pageBar] { pageBar->OpenAtHighestUnlocked(); });
    canvas.lostScript = &BuildLose(canvasNode, art);
    canvas.winScript = &BuildWin(canvasNode, art);
    canvas.pauseScript = &BuildPause(canvasNode, art);
    BuildLevelBanner(canvasNode, art);
    const AdWidgets adWidgets = BuildAds(canvasNode, art);
    canvas.secondGameScript = &BuildSecondGame(canvasNode, art);
    BuildFocusRing(canvasNode, art, adWidgets.close);
    canvas.faderScript = &BuildFader(canvasNode);

    Node& adsNode = scene.CreateNode("Ads");
    AdsController& ads = adsNode.AddComponent<AdsController>();
    ads.appId = tuning::kAdsAppId;
    ads.bannerId = tuning::kAdsBannerId;
    ads.fullPanelId = tuning::kAdsInterstitialId;
    // The ads wrapper's node is never hidden, so the ad widgets follow the ads all the time.
    AdPlaceholders& placeholders = adsNode.AddComponent<AdPlaceholders>();
    placeholders.strip = adWidgets.strip;
    placeholders.stripTag = adWidgets.stripTag;
    placeholders.stripText = adWidgets.stripText;
    placeholders.card = adWidgets.card;
    placeholders.cardRect = adWidgets.cardRect;
    placeholders.canvas = &widgetCanvas;
    placeholders.tagFontShare = tuning::kAdTagFontShare;
    placeholders.tagFontMax = tuning::kAdTagFontMax;
    placeholders.textFontShare = tuning::kAdTextFontShare;
    placeholders.textFontMax = tuning::kAdTextFontMax;
}

}  // namespace game
