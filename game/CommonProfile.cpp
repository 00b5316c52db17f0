// The profile editor: the name and id fields with their edit-box delegate, the id check,
// the icon choice and the save; the review page's address.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/NotificationCenter.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"
#include "platform/Config.h"
#include "platform/HostCalls.h"
#include "platform/WebLinks.h"

namespace {

// Edits the player's name, id and icon in a dialog and writes them to the store when OK is
// pressed. The page loads the stored values into the profileEdit members and the two fields; icon
// taps and the delegate's Return callback update those members, while OK reads the fields again.
// The id must pass checkTextValidate before anything is stored, and the save is flushed before the
// end of editing is announced. A separate helper builds the address that the true-end dialog
// opens.
constexpr const char* kTag = "profile";
constexpr const char* kLayoutFile = "res/ProfileLayer.csb";
constexpr const char* kFont = "res/font.fnt";

constexpr const char* kIdAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-1234567890";
constexpr const char* kDefaultName = "zoz";
constexpr const char* kDefaultId = "homu_homu";
constexpr int kDefaultIcon = 1;
constexpr int kIconCount = 6;

// The tags are how editBoxReturn tells the two fields apart, as both share one delegate.
constexpr int kNameFieldTag = 0;
constexpr int kIdFieldTag = 1;
constexpr int kNameMaxLength = 7;
constexpr int kIdMaxLength = 10;
constexpr int kFieldFontSize = 23;
constexpr engine::Size kFieldSize{270, 56};
constexpr float kFieldY = 951;
constexpr float kNameFieldRight = 315;
constexpr float kIdFieldLeft = 326;
constexpr engine::Color3B kPlaceholderColor{150, 150, 150};
constexpr engine::Color3B kTextColor{30, 30, 30};
constexpr int kZIconFrame = 10;

constexpr int kSeTap = 20;
constexpr int kSeClose = 22;
constexpr const char* kIdRefused = "IDは半角英数字で入力してください";
// The name counter beside the name label, and how long it says a name was cut.
constexpr engine::Vec2 kCounterPosition{315, 1012};
constexpr int kCounterFontSize = 19;
constexpr engine::Color3B kCounterGrey{140, 140, 140};
constexpr engine::Color3B kCounterRed{214, 48, 49};
constexpr float kCutNoticeSeconds = 2.5f;
constexpr engine::Vec2 kCloseButtonPosition{572, 1064};
constexpr float kSwitchSeconds = 0.1f;

// Builds a field without placing it; the caller sets anchor and position after adding it to the
// background.
std::unique_ptr<engine::ui::EditBox> makeField(engine::ui::EditBoxDelegate* delegate, int tag,
                                               const std::string& text, int maxLength) {
    auto box = engine::ui::EditBox::create(
        kFieldSize, engine::ui::Scale9Sprite::createWithSpriteFrameName("textbox.png"));
    box->setTag(tag);
    box->setFont(kFont, kFieldFontSize);
    box->setText(text);
    box->setPlaceholderFontColor(kPlaceholderColor);
    box->setFontColor(kTextColor);
    box->setMaxLength(maxLength);
    box->setReturnType(engine::ui::KeyboardReturnType::Done);
    box->setInputMode(engine::ui::EditBoxInputMode::SingleLine);
    box->setDelegate(delegate);
    return box;
}

// "n/7" beside the name label while the name is typed, the composition counted, red past
// the limit; when a confirmed name was cut to the limit it says so for a moment.
void addNameCounter(engine::Node& bg, engine::ui::EditBox* field) {
    auto label = Common::createWithFont("", kFont, kCounterFontSize);
    label->setAnchorPoint({1, 0});
    label->setPosition(kCounterPosition);
    engine::Label* counter = bg.addChild(std::move(label), 0, "labelNameCount");
    // Held through a shared_ptr because refresh is run once directly and then handed to the
    // scheduler: copies of the lambda must see the same counters, and its captures are const.
    struct State {
        std::size_t shown = 0;
        float cutNotice = 0;
    };
    auto state = std::make_shared<State>();
    auto refresh = [counter, field, state](float dt) {
        // Going from 9 shown characters to 7 with no composition left starts the notice. Deleting
        // from 7 to 6 does not, because the earlier length was not above the limit.
        const std::size_t shown = field->getShownLength();
        // A confirmation that left fewer characters than were shown was cut.
        if (state->shown > static_cast<std::size_t>(kNameMaxLength) && shown < state->shown &&
            field->getComposition().empty())
            state->cutNotice = kCutNoticeSeconds;
        state->shown = shown;
        // The notice runs down by the elapsed time and stops at zero, after which the plain count
        // returns.
        state->cutNotice = std::max(0.0f, state->cutNotice - dt);
        char text[64];
        if (state->cutNotice > 0) {
            std::snprintf(text, sizeof text, "%d文字までです", kNameMaxLength);
        } else {
            std::snprintf(text, sizeof text, "%zu/%d", shown, kNameMaxLength);
        }
        counter->setString(text);
        // The limit itself still counts as fine: 7/7 is grey and 8/7 is red. A running notice is
        // red although the name has already been shortened.
        const bool over = shown > static_cast<std::size_t>(kNameMaxLength) || state->cutNotice > 0;
        counter->setColor(over ? kCounterRed : kCounterGrey);
    };
    // Fills in the text and colour at once, so the label is not empty until the scheduler first
    // runs.
    refresh(0);
    // The field is polled, so the count also follows text that is still being composed. The lambda
    // holds the field by raw pointer, which relies on the field living as long as the counter; the
    // page puts both under the same background.
    counter->schedule(refresh, 0, engine::Scheduler::kRepeatForever, 0, "nameCount");
}

}  // namespace

// Accepts a text if it is not empty and each of its characters is in kIdAlphabet. Whole UTF-8
// characters are compared, not bytes, so a full-width letter is refused as one unit. "homu_homu"
// passes, while "homu homu" fails at the space. Length is not checked here; the id field limits
// it.
bool Common::checkTextValidate(std::string text) {
    if (text.empty()) {
        return false;
    }
    const std::vector<std::string_view> alphabet = engine::utf8::characters(kIdAlphabet);
    for (std::string_view lead : engine::utf8::characters(text)) {
        engine::logDebug(kTag, "leads:%.*s", static_cast<int>(lead.size()), lead.data());
        bool found = false;
        for (std::string_view kana : alphabet) {
            engine::logDebug(kTag, "kanas:%.*s", static_cast<int>(kana.size()), kana.data());
            if (kana == lead) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// Icons are stored counting from 1. A stored 0 or 7 is logged and replaced by the default in the
// result, but the stored value is left alone until the next save.
int Common::getUserIcon() const {
    const int icon = store->getIntegerForKey(saveKey::kUserIcon, kDefaultIcon);
    if (icon < 1 || icon > kIconCount) {
        engine::logError(kTag, "user_icon %d is outside 1..%d: icon %d is used", icon, kIconCount,
                         kDefaultIcon);
        return kDefaultIcon;
    }
    return icon;
}

// An empty result means that there is no page to open, and callers must test for it. The package
// name is percent-encoded because it goes into the query part of the address.
std::string Common::getReviewPageUrl(const book::Book& book) {
    const std::string name = book.packageName.value_or("");
    const std::string& host = platform::Config::get().storeWebHost;
    if (name.empty()) {
        engine::logError("book", "app.PACKAGE_NAME is missing: the review button opens nothing");
        return "";
    }
    if (host.empty()) {
        engine::logError(kTag, "no store web host is configured: the review button opens nothing");
        return "";
    }
    return "https://" + host + "/store/apps/details?id=" + platform::weblinks::percentEncode(name);
}

void Common::createProfilePage(bool fromMyPage) {
    DialogParts parts = loadDialog(kLayoutFile);
    if (!parts) {
        return;
    }
    engine::Node* bg = parts.root->getChildByName("bg");
    if (engine::Node* alert = bg->getChildByName("labelAlert")) {
        // Depends on the screen the player is on, not on fromMyPage, which decides about the close
        // button and the switch after saving.
        if (GameManager::getInstance()->currentScreenId == ScreenId::MyPage) {
            alert->setVisible(false);
        }
    } else {
        engine::logError(kTag, "%s has no node bg/labelAlert", kLayoutFile);
    }

    // The stored name, or the default for a new player, seeds both the member and the field, so
    // the two agree before any editing.
    profileEditName = store->getStringForKey(saveKey::kUserName, kDefaultName);
    engine::ui::EditBox* nameField =
        bg->addChild(makeField(this, kNameFieldTag, profileEditName, kNameMaxLength));
    nameField->setAnchorPoint({1, 0});
    nameField->setPosition(kNameFieldRight, kFieldY);

    profileEditId = store->getStringForKey(saveKey::kUserId, kDefaultId);
    engine::ui::EditBox* idField =
        bg->addChild(makeField(this, kIdFieldTag, profileEditId, kIdMaxLength));
    idField->setAnchorPoint({0, 0});
    idField->setPosition(kIdFieldLeft, kFieldY);

    profileEditIcon = getUserIcon();
    engine::Sprite* frame = bg->addChild(
        engine::Sprite::createWithSpriteFrameName("myicon_batch.png"), kZIconFrame, "iconFrame");
    frame->setAnchorPoint({0.5f, 0.5f});
    // Button names count from 0 and icons from 1: btnIcon00 selects icon 1 and btnIcon05 selects
    // icon 6. A missing button is logged and skipped, leaving the others usable.
    for (int i = 0; i < kIconCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "btnIcon%02d", i);
        engine::Node* button = bg->getChildByName(name);
        if (button == nullptr) {
            engine::logError(kTag, "%s has no button bg/%s", kLayoutFile, name);
            continue;
        }
        if (i + 1 == profileEditIcon) {
            frame->setPosition(button->getPosition());
        }
        // A tap changes the member and moves the frame; the store is not touched until OK, so
        // closing the page drops the choice.
        onButton(parts.file, bg, name, [this, i, frame, button] {
            Sounds::playSE(kSeTap);
            profileEditIcon = i + 1;
            frame->setPosition(button->getPosition());
        });
    }

    addNameCounter(*bg, nameField);

    // The handlers below outlive this function, and parts is moved away at its end, so they
    // capture the plain node pointer.
    engine::Node* root = parts.root.get();
    if (fromMyPage) {
        // From my page the editor can be left without saving.
        auto close = engine::ui::Button::create("btn_close_x.png", "", "",
                                                engine::ui::TextureResType::Plist);
        close->setPosition(kCloseButtonPosition);
        close->addClickEventListener([this, root](engine::ui::Widget* sender) {
            // Keeps a second click from hiding the dialog again while it is already closing.
            sender->setTouchEnabled(false);
            Sounds::playSE(kSeClose);
            hideDialog(root);
        });
        bg->addChild(std::move(close), kZIconFrame, "btnClose");
    }
    onButton(parts.file, bg, "btnOk", [this, root, bg, nameField, idField, fromMyPage] {
        // What the fields show is what is saved: a field still being edited ends first,
        // which confirms its composition, as Return would.
        if (engine::ui::EditBox* focused = engine::ui::EditBox::getFocused()) {
            focused->closeKeyboard();
        }
        // The field is checked rather than profileEditId, because that member keeps the last
        // accepted id after a refusal and would hide the bad text.
        if (!checkTextValidate(idField->getText())) {
            // The typed id stays in its field for the player to correct.
            Sounds::playSE(kSeTap);
            // Returning here leaves the page open with its buttons enabled and nothing stored, not
            // even a valid name or icon.
            createNormalDialog(kIdRefused, kFieldFontSize);
            return;
        }
        profileEditName = nameField->getText();
        profileEditId = idField->getText();
        // The dialog fades out for a moment after the save: a second click then must not
        // save, post or switch again.
        if (auto* ok = dynamic_cast<engine::ui::Widget*>(bg->getChildByName("btnOk"))) {
            ok->setTouchEnabled(false);
        }
        if (auto* close = dynamic_cast<engine::ui::Widget*>(bg->getChildByName("btnClose"))) {
            close->setTouchEnabled(false);
        }
        Sounds::playSE(kSeTap);
        store->setStringForKey(saveKey::kUserName, profileEditName);
        store->setStringForKey(saveKey::kUserId, profileEditId);
        store->setIntegerForKey(saveKey::kUserIcon, profileEditIcon);
        // Flushed before the notification, so that whoever reacts to it finds the new profile in
        // the store.
        store->flush();
        ext::GoogleAnalytics::trackEvent("ユーザ情報", "変更", "ID:" + profileEditId, 0);
        ext::GoogleAnalytics::trackEvent("ユーザ情報", "変更", "名前:" + profileEditName, 0);
        engine::NotificationCenter::getInstance().postNotification("profile_setting_end");
        hideDialog(root);
        // Opened from my page, the editor also reloads that screen to show the new values;
        // elsewhere the notification is the signal to carry on.
        if (fromMyPage) {
            screenSwitch::switchTo(screenSwitch::withPrevious(
                ScreenId::MyPage, screenSwitch::Transition::slideInLeft(kSwitchSeconds)));
        }
    });
    showDialog(std::move(parts));
}

// Beginning, ending and changing an edit are merely logged; the members are updated in
// editBoxReturn.
void Common::editBoxEditingDidBegin(engine::ui::EditBox* box) {
    engine::logDebug(kTag, "editBoxEditingDidBegin:%s", box->getText().c_str());
}

void Common::editBoxEditingDidEnd(engine::ui::EditBox* box) {
    engine::logDebug(kTag, "editBoxEditingDidEnd:%s", box->getText().c_str());
}

void Common::editBoxTextChanged(engine::ui::EditBox*, const std::string& text) {
    engine::logDebug(kTag, "editBoxTextChanged:%s", text.c_str());
}

// Takes over a finished entry into the matching member without storing it. A name is taken as
// typed, while an id must pass the check; after a refusal the member keeps its earlier value.
void Common::editBoxReturn(engine::ui::EditBox* box) {
    const std::string& text = box->getText();
    engine::logDebug(kTag, "editBoxReturn%02d:%s", box->getTag(), text.c_str());
    switch (box->getTag()) {
        case kNameFieldTag:
            profileEditName = text;
            break;
        case kIdFieldTag:
            if (checkTextValidate(text)) {
                profileEditId = text;
            } else {
                // The refused id stays in the field, with the message.
                engine::logDebug(kTag, "半角じゃない！");
                createNormalDialog(kIdRefused, kFieldFontSize);
            }
            break;
        default:
            engine::logError(kTag, "editBoxReturn from a field with unknown tag %d", box->getTag());
            break;
    }
}
