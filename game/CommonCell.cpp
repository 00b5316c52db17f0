// The tmeet cell: one packed record as a row of a tmeet list, with its taps.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Utf8.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/CellRules.h"
#include "game/Common.h"
#include "game/DataFault.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/TlLayout.h"
#include "platform/HostCalls.h"

namespace {

using engine::Color3B;
using engine::Size;
using engine::ui::TouchEventType;
using engine::ui::Widget;

constexpr const char* kFont = "res/font.fnt";
constexpr const char* kBoldFont = "res/font_bold.fnt";
constexpr const char* kWhite = "res/white.png";
constexpr const char* kRetweetBanner = "あなたのフォロワーがリツイートしました";

constexpr int kZContent = 5;  // every part of the cell but the banner, marks and highlight
constexpr int kZBack = 0;
constexpr float kTextX = 120;
constexpr float kTextWidth = 520;  // on screen, whatever the label's scale
// The conversation list: the preview keeps clear of the status mark, the handle of the
// cleared and flamed marks beside it.
constexpr float kTalkPreviewWidth = 430;
// Comes to 497, which is 8 points left of the clear mark's W - 135 in a window 640 wide. It is a
// fixed number, while the marks themselves are placed from W.
constexpr float kTalkMarksLeft = 640 - 135 - 8;
constexpr float kPictureWidth = 400;  // wider pictures are scaled down to this
constexpr std::uint8_t kPressedOpacity = 30;
constexpr Color3B kPicturePressed{200, 200, 200};
constexpr float kSwitchSeconds = 0.3f;
constexpr float kViewerFadeIn = 0.1f;
constexpr float kViewerMotion = 0.15f;

// An invisible tap area: a one-point white button scaled to the area's size.
std::unique_ptr<engine::ui::Button> tapArea(float width, float height) {
    // The size lives in the button's scale, so its content size stays that of the image and
    // anything added as its child would be scaled too. At opacity 0 it shows nothing; a caller
    // that wants a pressed look sets a colour and raises the opacity while the finger is down.
    auto button = engine::ui::Button::create(kWhite, kWhite, kWhite);
    button->setScale(width, height);
    button->setOpacity(0);
    return button;
}

std::unique_ptr<engine::Label> greyLabel(const std::string& text, int size) {
    auto label = Common::createWithFont(text, kFont, size);
    label->setColor(cellRules::kGrey);
    label->setAnchorPoint({0, 0});
    return label;
}

// Cuts label's one line of text, ending it with "…", until it is at most width points
// wide on screen. A "..." or "…" the text ends with is kept as its end.
void fitWidth(engine::Label& label, float width) {
    // Measured afresh on each call, because setString changes the content size. Content size
    // leaves the scale out, so it is multiplied in to get the width on screen.
    auto shownWidth = [&] { return label.getContentSize().width * label.getScale(); };
    if (shownWidth() <= width) {
        return;
    }
    std::string text = label.getString();
    // The old ending comes off first so that the result never reads "abc...…". For "abcdef..." the
    // loop below starts from "abcdef" and first tries "abcde…". At most one ending is removed.
    for (const char* tail : {"...", "…"}) {
        const std::string end(tail);
        if (text.size() >= end.size() &&
            text.compare(text.size() - end.size(), end.size(), end) == 0) {
            text.resize(text.size() - end.size());
            break;
        }
    }
    // Cutting by whole characters keeps a multi-byte UTF-8 character from being split. The views
    // refer to text, so text must stay unchanged while they are in use.
    std::vector<std::string_view> chars = engine::utf8::characters(text);
    // The label still holds its old, too wide string on the first pass, so at least one character
    // goes. If the characters run out, the label is left as "…" even when that is wider than
    // width, which is also the result for a width of 0.
    while (!chars.empty() && shownWidth() > width) {
        chars.pop_back();
        std::string shorter;
        for (std::string_view c : chars) {
            shorter.append(c);
        }
        label.setString(shorter + "…");
    }
}

// Where the list stands, for the timeline screen to restore.
void saveListScroll(const Common& layer) {
    // Without a list the previously saved position is left as it was.
    if (layer.listView != nullptr) {
        GameManager::getInstance()->savedTimelineScroll =
            layer.listView->getInnerContainerPosition().y;
    }
}

// Only prepares the switch. The caller fills in the target's own fields, such as followerId or
// detailEntry, and then passes it to switchTo.
screenSwitch::Switch moveInFromCell(int target) {
    return screenSwitch::withPrevious(target,
                                      screenSwitch::Transition::moveInRight(kSwitchSeconds));
}

// The full-window picture over the screen layer, swallowing every tap on what lies
// under it until its close button is used.
void openPictureViewer(Common& layer, const std::string& file, float cellScale) {
    const Size window = engine::Director::getInstance()->getWinSize();
    auto viewer = engine::ui::Layout::create();
    viewer->setTouchEnabled(true);
    viewer->setAnchorPoint({0, 0});
    viewer->setPosition(0, 0);
    viewer->setContentSize(window);
    viewer->setHeightFollow(engine::Node::HeightFollow::Stretch);
    viewer->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    viewer->setBackGroundColor(Color3B::BLACK);
    // Lets the picture and the close image fade together with the viewer, whose own opacity is the
    // only one animated.
    viewer->setCascadeOpacityEnabled(true);
    viewer->setOpacity(0);
    viewer->runAction(engine::FadeIn::create(kViewerFadeIn));
    // Taken before the unique_ptr is moved into the layer. The move hands over ownership but not a
    // new object, so the pointer stays good for the close listener, whose button is itself inside
    // the viewer.
    engine::ui::Layout* shown = viewer.get();

    auto close = engine::Sprite::createWithSpriteFrameName("img_close.png");
    close->setAnchorPoint({1, 1});
    close->setPosition(window.width - 20, window.height - 20);
    close->setHeightFollow(engine::Node::HeightFollow::Top);
    const Size closeSize = close->getContentSize();
    // The tap area is 40 points wider and taller than the image, which makes the small mark easier
    // to hit.
    auto closeButton = tapArea(closeSize.width + 40, closeSize.height + 40);
    closeButton->setPosition(closeSize.width * 0.5f, closeSize.height * 0.5f);
    closeButton->addClickEventListener([shown](Widget* sender) {
        // Disabled at once so that a second tap during the fade-out cannot start another fade and
        // removal.
        sender->setEnabled(false);
        shown->runAction(engine::Sequence::create(engine::FadeOut::create(kViewerMotion),
                                                  engine::RemoveSelf::create()));
    });
    close->addChild(std::move(closeButton), 0, "btnClose");
    viewer->addChild(std::move(close), 0, "close");

    auto picture = engine::Sprite::create(file);
    // Starts at the scale the picture has in the cell and grows or shrinks from there to target.
    picture->setScale(cellScale);
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(window.width * 0.5f, window.height * 0.5f);
    picture->setHeightFollow(engine::Node::HeightFollow::Middle);
    const Size size = picture->getContentSize();
    float target = cellScale;  // a picture that failed to load has no size to fit
    if (size.width > 0 && size.height > 0) {
        // Pictures up to 1.2 times as tall as wide fill the window's width; taller ones are made
        // 900 points high. In a window 640 wide, 800x600 gets 640 / 800 = 0.8, while 600x1200
        // exceeds its limit of 720 and gets 900 / 1200 = 0.75.
        target = size.height <= 1.2f * size.width ? window.width / size.width : 900 / size.height;
    }
    picture->runAction(engine::Spawn::create(
        engine::ScaleTo::create(kViewerMotion, target),
        engine::MoveTo::create(kViewerMotion, {window.width * 0.5f, window.height * 0.5f + 50})));
    viewer->addChild(std::move(picture), 0, "picture");

    layer.addChild(std::move(viewer), nodeZ::kPictureViewer, nodeTag::kTouchBlocker);
}

}  // namespace

// Builds the row from the top down in two passes: the parts are created and measured first, and
// placed once the total height H is known, since y runs upwards from the cell's bottom. The caller
// owns the returned cell and has to add it to the list itself, though the list's inner size
// already includes it. Returns null if the cell cannot be created. The book and store must be set,
// as both are dereferenced.
std::unique_ptr<TlLayout> Common::getTimeLineCell(std::string entry) {
    const bool talkList = GameManager::getInstance()->currentScreenId == ScreenId::Talk;
    const int classId = record::getClassId(entry);
    // source.tmeet can be null, which is why it is tested before most uses below; such a cell gets
    // an empty text and no counts.
    const cellRules::Source source = cellRules::lookUp(*book, entry, talkList);
    const cellRules::Flags flags = cellRules::flags(classId, source, talkList);
    const int charaId = source.charaId;
    const float W = engine::Director::getInstance()->getWinSize().width;

    // The rows already listed, summed as whole points row by row.
    float listed = 0;
    if (listView != nullptr) {
        for (engine::Node* item : listView->getItems()) {
            auto* row = dynamic_cast<TlLayout*>(item);
            // The sum is cut to whole points after every row, not once at the end: heights 100.6
            // and 50.7 give 100, then 150. Items that are not TlLayout rows count with their
            // content height.
            listed = static_cast<float>(
                static_cast<int>(listed + (row ? row->cellHeight : item->getContentSize().height)));
        }
    }

    std::unique_ptr<TlLayout> cell = TlLayout::create();
    if (!cell) {
        return nullptr;
    }
    cell->setContentSize({W, 0});
    cell->setAnchorPoint({0.5f, 1});

    // Retweet banner; R shifts everything under it.
    engine::Sprite* banner = nullptr;
    // Stays 0 without a banner. Otherwise it is the banner's height plus 10, cut to whole points,
    // so a banner 24.5 high gives 34.
    float R = 0;
    if (source.tmeet != nullptr && source.tmeet->retweet) {
        auto sprite = engine::Sprite::createWithSpriteFrameName("rt.png");
        auto label = greyLabel(kRetweetBanner, 22);
        label->setPosition(45, -7);
        sprite->addChild(std::move(label));
        sprite->setAnchorPoint({0, 1});
        R = static_cast<float>(static_cast<int>(sprite->getContentSize().height + 10));
        banner = cell->addChild(std::move(sprite), kZBack, "banner");
    }

    engine::Sprite* icon = cell->addChild(
        engine::Sprite::createWithSpriteFrameName(cellRules::iconFrame(
            source, classId, talkList, store->getIntegerForKey(saveKey::kUserIcon, 1))),
        kZContent, "icon");
    // Hung by its top left corner, so that its position can be given as a distance from the cell's
    // top.
    icon->setAnchorPoint({0, 1});
    const Size iconSize = icon->getContentSize();
    const engine::Vec2 iconCentre(iconSize.width * 0.5f, iconSize.height * 0.5f);
    if (classId == record::kClassFirstTmeet) {
        auto mark = engine::Sprite::createWithSpriteFrameName("divizov_icon_batch.png");
        mark->setPosition(iconCentre);
        icon->addChild(std::move(mark), 0, "firstMark");
    }
    if (flags.iconButton) {
        auto button = tapArea(iconSize.width, iconSize.height);
        button->setColor(Color3B::BLACK);
        button->setPosition(iconCentre);
        // Read once, while the cell is built. Until the flag is set the button is still added but
        // has no listener, and a cell built before then keeps it that way.
        if (store->getBoolForKey(saveKey::kTutorialEnd, false)) {
            // The listener holds the layer as a plain pointer, so the layer must outlive its
            // cells.
            button->addTouchEventListener([this, charaId](Widget*, TouchEventType type) {
                if (type != TouchEventType::Ended) {
                    return;
                }
                saveListScroll(*this);
                // Checked at the time of the tap, not when the cell was built. On the Home screen
                // the tap saves the scroll position and goes no further.
                if (GameManager::getInstance()->currentScreenId == ScreenId::Home) {
                    return;
                }
                // A charaId of 0 stands for no follower and leads to MyPage; any other id opens
                // Home for that follower.
                screenSwitch::Switch change =
                    moveInFromCell(charaId != 0 ? ScreenId::Home : ScreenId::MyPage);
                change.followerId = charaId;
                screenSwitch::switchTo(change);
            });
        }
        icon->addChild(std::move(button), 0, "iconButton");
    }

    // These three are either all set or all null, so the placing code further down tests name
    // alone before using handle and date.
    engine::Label* name = nullptr;
    engine::Label* handle = nullptr;
    engine::Label* date = nullptr;
    if (!flags.promotional) {
        const cellRules::Names shown = cellRules::names(*book, *store, source, talkList);
        auto nameLabel = createWithFont(shown.name, kBoldFont, 24);
        nameLabel->setAnchorPoint({0, 0});
        setLabelHeight(nameLabel.get(), 24);
        name = cell->addChild(std::move(nameLabel), kZContent, "name");
        handle = cell->addChild(greyLabel(shown.handle, 20), kZContent, "handle");
        auto dateLabel = greyLabel(cellRules::dateText(entry, source), 20);
        dateLabel->setAlignment(engine::TextHAlign::Right);
        dateLabel->setAnchorPoint({1, 0});
        date = cell->addChild(std::move(dateLabel), kZContent, "date");
    }

    // The placeholders are filled in before scanText runs, so that the letter positions it returns
    // refer to the text the label really shows. "homu_homu" and "zoz" are used when the store has
    // no value yet.
    std::string text = source.tmeet != nullptr ? source.tmeet->text : "";
    text = strReplace(text, "[ID]", store->getStringForKey(saveKey::kUserId, "homu_homu"));
    text = strReplace(text, "[NAME]", store->getStringForKey(saveKey::kUserName, "zoz"));
    const cellRules::TextScan scan = cellRules::scanText(text);
    auto textLabel = createWithFont(text, flags.promotional ? kBoldFont : kFont, 22);
    if (talkList) {
        textLabel->setString(scan.preview);
        // One line that ends before the status mark at the row's right end.
        fitWidth(*textLabel, kTalkPreviewWidth);
    }
    // The limit applies before scaling, so it is divided by the scale: at a scale of 0.5 the label
    // may be 1040 wide to cover 520 on screen.
    textLabel->setMaxLineWidth(kTextWidth / textLabel->getScale());
    textLabel->setAlignment(engine::TextHAlign::Left);
    textLabel->setAnchorPoint({0, 0});
    setLabelHeight(textLabel.get(), 22);
    // Last, since laying the text out again resets its letters. The preview of the
    // conversation list is shown without links.
    if (!talkList) {
        for (int k : scan.linkLetters) {
            // A position may have no letter object, in which case it is skipped.
            if (engine::Label::Letter* letter = textLabel->getLetter(k)) {
                letter->setColor(cellRules::kLinkColor);
            }
        }
    }
    engine::Label* textNode = cell->addChild(std::move(textLabel), kZContent, "text");

    engine::ui::Button* picture = nullptr;
    float pictureScale = 1;
    // Relies on hasPicture being set only when the tmeet exists and its image has a value, because
    // both are dereferenced here without a test.
    if (flags.hasPicture) {
        cell->hasPicture = true;
        const std::string file = "jpg/" + *source.tmeet->image;
        auto button = engine::ui::Button::create(file, file, file);
        const float width = button->getContentSize().width;
        if (width <= 0) {
            // The launch check saw it; it has gone or broken since.
            dataFault::report(file, file + ": the picture cannot be loaded (the log says why)");
        }
        // A picture 800 wide is shown at 0.5, one 300 wide keeps its own size. The same scale goes
        // to the viewer as its starting size.
        if (width > kPictureWidth) {
            pictureScale = kPictureWidth / width;
        }
        button->setScale(pictureScale);
        button->setAnchorPoint({0, 0});
        // File and scale are captured by value, as the locals are gone by the time of a tap. Both
        // ways a press can end restore the white tint, but only Ended opens the viewer.
        button->addTouchEventListener(
            [this, file, pictureScale](Widget* sender, TouchEventType type) {
                switch (type) {
                    case TouchEventType::Began:
                        sender->setColor(kPicturePressed);
                        break;
                    case TouchEventType::Canceled:
                        sender->setColor(Color3B::WHITE);
                        break;
                    case TouchEventType::Ended:
                        sender->setColor(Color3B::WHITE);
                        openPictureViewer(*this, file, pictureScale);
                        break;
                    default:
                        break;
                }
            });
        picture = cell->addChild(std::move(button), kZContent, "picture");
    }

    // Height of the content, then the footer and the separator under it.
    const float nameHeight = name ? name->getContentSize().height : 0;
    const float textHeight = textNode->getContentSize().height;
    // Content size ignores the scale, so the height on screen needs the factor.
    const float pictureHeight = picture ? picture->getContentSize().height * pictureScale : 0;
    // With no banner or picture, a name 24 high and a text 60 high give 24 + 7 + 60 = 91.
    float h = R + (name ? nameHeight + 7 : 0) + textHeight + pictureHeight;
    engine::Node* counts = nullptr;
    if (talkList) {
        // Keeps 10 points free above and below the icon when the text is short.
        h = std::max(h, iconSize.height + 20);
    } else {
        // If the layout cannot be loaded, the cell simply has no counts and a footer height of 0.
        if (auto node = engine::LayoutLoader::createNode("res/TmRtFav.csb")) {
            counts = cell->addChild(std::move(node), kZContent);
            counts->setAnchorPoint({0.5f, 0});
            struct Count {
                const char* name;
                // A member pointer, so one loop can read either count from the tmeet.
                std::optional<int> book::Tmeet::*value;
                float x;
            };
            static constexpr Count kCounts[] = {{"rt", &book::Tmeet::rt, 160},
                                                {"fav", &book::Tmeet::fav, 262}};
            for (const Count& c : kCounts) {
                // Tests whether the count has a value, not whether it is positive: 0 is shown as
                // "0", an unset count gets no label.
                if (source.tmeet != nullptr && source.tmeet->*c.value) {
                    auto label = greyLabel(std::to_string(*(source.tmeet->*c.value)), 20);
                    label->setPosition(c.x, 0);
                    counts->addChild(std::move(label), kZContent, c.name);
                }
            }
        }
        const float footerHeight = counts ? counts->getContentSize().height : 0;
        // The footer must clear the icon as well as the text. With an icon 100 high and a footer
        // of 30, a content height of 91 is under 120 and gives 100 + 10 + 30 + 10 = 150; a content
        // height of 200 gives 240.
        h = h < iconSize.height + 20 ? iconSize.height + 10 + footerHeight + 10
                                     : h + footerHeight + 10;
    }
    engine::Sprite* separator = cell->addChild(
        engine::Sprite::createWithSpriteFrameName("line.jpg"), kZContent, "separator");
    separator->setAnchorPoint({0.5f, 0});
    const float H = h + separator->getContentSize().height;

    // Covers the whole row, so it can be made only now that H is known. It joins the cell at the
    // very end, and only if flags.pressHighlight is set; otherwise it is destroyed on return.
    auto highlight = tapArea(W, H);
    highlight->setColor(Color3B::BLACK);
    highlight->setAnchorPoint({0.5f, 0});
    std::string url;
    if (flags.promotional) {
        url = source.tmeet != nullptr ? source.tmeet->url.value_or("") : "";
    }
    // Everything from this call is copied into the listener, including source.path, since source
    // is a local.
    highlight->addTouchEventListener([this, entry, charaId, flags, url, path = source.path](
                                         Widget* sender, TouchEventType type) {
        // Promotional cells react to a tap without darkening while pressed.
        const bool lights = flags.talk || flags.detail;
        switch (type) {
            case TouchEventType::Began:
                if (lights) {
                    sender->setOpacity(kPressedOpacity);
                }
                return;
            case TouchEventType::Canceled:
                if (lights) {
                    sender->setOpacity(0);
                }
                return;
            case TouchEventType::Ended:
                break;
            default:
                return;
        }
        // Has to come before any switch, while this layer's list can still be asked for its
        // position.
        saveListScroll(*this);
        if (flags.talk) {
            sender->setOpacity(0);
            // Stored and flushed before the screen changes, under a key that belongs to this
            // follower.
            store->setBoolForKey(saveKey::followerAddTalklist(charaId), true);
            store->flush();
            screenSwitch::Switch change = moveInFromCell(ScreenId::Reply);
            change.followerId = charaId;
            change.recordHeaderBack = true;
            screenSwitch::switchTo(change);
        } else if (flags.detail) {
            sender->setOpacity(0);
            screenSwitch::Switch change = moveInFromCell(ScreenId::Detail);
            change.detailEntry = entry;
            screenSwitch::switchTo(change);
        } else if (flags.promotional) {
            sender->setOpacity(0);
            // An unset url was turned into an empty one above, so both end up reported under the
            // record's path.
            if (url.empty()) {
                cellRules::reportMissing(path + ".url");
            } else {
                OpenUrl::show(url);
            }
        }
    });

    // Everything placed now that H is known.
    cell->setContentSize({W, H});
    if (banner != nullptr) {
        banner->setPosition(75, H - 10);
    }
    // The icon's top sits 10 points under the cell's top, or under the banner when R has pushed it
    // down.
    icon->setPosition(10, H - 10 - R);
    // The 7 is the same gap that was added to h. For H = 200, a name 24 high and no banner, the
    // name's bottom is at 169 and a text 60 high then starts at 109.
    const float nameY = H - nameHeight - 7 - R;
    if (name != nullptr) {
        name->setPosition(kTextX, nameY);
        const float handleX = kTextX + name->getContentSize().width * name->getScale() + 5;
        handle->setPosition(handleX, nameY);
        if (talkList) {
            // A long name can push the handle past the marks: at handleX 300 there are 197 points
            // left, at 510 the difference is -13 and is raised to 0, which leaves just "…".
            fitWidth(*handle, std::max(0.0f, kTalkMarksLeft - handleX));
        }
        date->setPosition(W - 10, nameY);
    }
    // A promotional cell has no name row, so its text hangs directly 7 points below the cell's
    // top.
    const float textY = flags.promotional ? H - textHeight - 7 : nameY - textHeight;
    textNode->setPosition(kTextX, textY);
    if (picture != nullptr) {
        picture->setPosition(kTextX, textY - pictureHeight);
    }
    if (counts != nullptr) {
        counts->setPosition(W * 0.5f, 5);
    }
    separator->setPosition(W * 0.5f, 0);
    highlight->setPosition(W * 0.5f, 0);

    if (talkList) {
        const cellRules::TalkListMarks marks =
            cellRules::talkListMarks(*store, charaId, isMenuBadge(charaId));
        // frame is a reference into marks, which therefore has to live at least as long as the
        // loop below.
        struct Mark {
            const std::string& frame;
            float x;
            const char* nodeName;
        };
        for (const Mark& ending :
             {Mark{marks.clear, W - 135, "clearMark"}, Mark{marks.flame, W - 105, "flameMark"}}) {
            auto mark = engine::Sprite::createWithSpriteFrameName(ending.frame);
            mark->setAnchorPoint({0, 0});
            mark->setPosition(ending.x, nameY + 5);
            cell->addChild(std::move(mark), kZBack, ending.nodeName);
        }
        // An empty frame name means there is no status to show.
        if (!marks.status.empty()) {
            auto mark = engine::Sprite::createWithSpriteFrameName(marks.status);
            mark->setAnchorPoint({0.5f, 1});
            mark->setPosition(W - 40, H * 0.5f + 10);
            if (marks.status == cellRules::kBadgeFrame) {
                auto exclamation =
                    engine::Sprite::createWithSpriteFrameName(cellRules::kBadgeMarkFrame);
                const Size badge = mark->getContentSize();
                // Child positions are measured from the badge's bottom left corner, so half its
                // size centres the exclamation mark.
                exclamation->setPosition(badge.width * 0.5f, badge.height * 0.5f);
                mark->addChild(std::move(exclamation));
            }
            cell->addChild(std::move(mark), kZBack, "statusMark");
        }
    }

    // listed covers only rows already in the list, so each cell should be added before the next
    // one is built, or its height is missing from the next total.
    const float total = listed + H;
    if (listView != nullptr) {
        listView->setInnerContainerSize({listView->getInnerContainerSize().width, total});
    }
    // Kept up to date even when there is no list view.
    listContentHeight = total;

    if (flags.pressHighlight) {
        // Placed behind the content, so the icon and picture buttons lie above it. This move must
        // stay after the last use of highlight, which is null from here on.
        cell->addChild(std::move(highlight), kZBack, "highlight");
    }

    cell->entry = entry;
    cell->charaId = charaId;
    cell->classId = classId;
    cell->branchId = record::getBranchId(entry);
    cell->tmeetIndex = record::getTmeetIndex(entry);
    cell->postSeconds = record::getTmeetPostSec(entry);
    // Read back by later calls when they add up the rows already listed.
    cell->cellHeight = H;
    return cell;
}
