// The painters menuBuild calls once: the three bar strips, every title in its
// three looks, every drop-down frame, and every item in its four looks.
// Nothing here draws on the screen; the input passes only put these images.
#include <array>
#include <cstdlib>

#include "numidor/widgets/menu_bar.h"
#include "numidor/widgets/menu_internal.h"

namespace numidor {

using namespace menu_detail;

namespace {

// Two lines: from `a` to the corner `b`, and on from `b` to `c`.
void polyline(int ax, int ay, int bx, int by, int cx, int cy, gfx::Color colour) {
  // Both lines include the corner pixel, so it is plotted twice; the callers pass opaque shades,
  // which makes the second plot harmless.
  gfx::line(ax, ay, bx, by, colour);
  gfx::line(bx, by, cx, cy, colour);
}

}  // namespace

// Must run before menuDrawTitle for any menu: the strips are the canvas the titles are painted on,
// and the clear here would wipe captions already drawn.
void menuDrawBarStrips(MenuBar& bar) {
  const MenuState& s = bar.menuState;
  const int w = gfx::imageWidth(s.barImage) - 1;
  const int h = gfx::imageHeight(s.barImage) - 1;
  struct Strip {
    gfx::ImageId image;
    bool band;
    gfx::Color base;
  };
  const std::array<Strip, 3> strips = {{
      {s.barImage, false, s.barColor},
      {s.barHoverImage, true, s.titleHoverColor},
      {s.barOpenImage, true, s.titleOpenColor},
  }};
  for (const Strip& strip : strips) {
    gfx::setDestination(strip.image);
    gfx::clear(s.barColor);
    // The band leaves two rows of bar colour above and below it, where the title frames and the
    // bar's own edge go. In a 24-row strip h is 23, so the band covers rows 2 to 21.
    if (strip.band) gfx::fillBox(0, 2, w, h - 2, strip.base);
    if (s.barBevel != 0) {
      // The light edge stops at column w - 1 and the dark one at row 1, so the top right pixel
      // belongs to neither and keeps the bar colour.
      polyline(0, h - 1, 0, 0, w - 1, 0, lightShade(strip.base));
      polyline(0, h, w, h, w, 1, darkShade(strip.base));
    }
  }
}

// Paints the title straight onto the three shared strips and then cuts its cell out of each. The
// captions stay on the strips, so the plain strip ends up as the complete bar with every painted
// title in its normal look.
void menuDrawTitle(MenuBar& bar, std::int16_t menu) {
  const MenuState& s = bar.menuState;
  const MenuItem& t = bar.menuItems.at(menu, 0);
  const int x = t.x;
  const int r = t.x + t.width - 1;
  const int b = s.barHeight - 1;
  // Only the size of the bevel sets how far the open caption moves; its sign is dropped. A bevel
  // of -1 or 1 moves it one pixel right and down, and 0 leaves it in place and also turns the
  // frames off below.
  const int shift = std::abs(s.titleBevel);
  const int tx = x + s.textPadding;
  const int ty = s.textTop + s.textOffsetY;
  const int u = ty + gfx::fontHeight(s.font) + s.underlineOffset;
  const int hx = tx + t.underlineX;
  const int hw = t.underlineWidth;
  const std::string caption = trimTrailingBlanks(t.caption);

  enum class Frame { None, Raised, Sunken };
  struct Look {
    gfx::ImageId strip;
    gfx::Color text;
    int shift;
    Frame frame;
    gfx::Color frameBase;
    gfx::ImageId into;
  };
  const std::array<Look, 3> looks = {{
      {s.barImage, s.titleTextColor, 0, Frame::None, 0, t.normalImage},
      {s.barHoverImage, s.titleHoverTextColor, 0, Frame::Raised, s.titleHoverColor, t.hoverImage},
      {s.barOpenImage, s.titleOpenTextColor, shift, Frame::Sunken, s.titleOpenColor, t.openImage},
  }};
  for (const Look& look : looks) {
    gfx::setDestination(look.strip);
    gfx::setColor(look.text);
    const int d = look.shift;
    gfx::drawText(tx + d, ty + d, caption);
    // Both end points are drawn, so the underline covers hw + 1 pixels.
    if (t.hotLetterCode != 0) gfx::line(hx + d, u + d, hx + hw + d, u + d, look.text);
    if (s.titleBevel != 0 && look.frame != Frame::None) {
      const gfx::Color light = lightShade(look.frameBase);
      const gfx::Color dark = darkShade(look.frameBase);
      const bool raised = look.frame == Frame::Raised;
      // The frame comes after the caption and wins where they meet. With b = 23 it spans rows 1 to
      // 22, leaving rows 0 and 23 as the strip has them.
      polyline(x, b - 2, x, 1, r - 1, 1, raised ? light : dark);
      polyline(x, b - 1, r, b - 1, r, 1, raised ? dark : light);
    }
    // The cell of the strip becomes the title's image; a cell reaching past
    // the strip's edge copies only what the strip has. An empty cell still
    // has its 1-pixel image, which takes the strip's column.
    gfx::getImage(look.into, x, 0, x + gfx::imageWidth(look.into) - 1, b);
  }
}

// Clears the whole panel, so it has to run before menuDrawItem, which copies each item's normal
// look into it.
void menuDrawDropPanel(MenuBar& bar, std::int16_t menu) {
  const MenuState& s = bar.menuState;
  const gfx::ImageId panel = bar.menuItems.at(menu, 0).dropImage;
  const int w = gfx::imageWidth(panel) - 1;
  const int h = gfx::imageHeight(panel) - 1;
  gfx::setDestination(panel);
  gfx::clear(s.dropColor);
  const gfx::Color dark = darkShade(s.dropColor);
  const gfx::Color darkest = darkestShade(s.dropColor);
  const gfx::Color light = lightShade(s.dropColor);
  if (s.dropBevel == 0) {
    gfx::box(0, 0, w, h, dark);
    gfx::box(1, 1, w - 1, h - 1, dark);
  } else {
    // The three strokes share no pixel, so their order does not matter. Column 0 and row 0 stay in
    // the drop-down colour except at the ends of the darkest stroke.
    polyline(1, h - 2, 1, 1, w - 2, 1, light);
    polyline(0, h, w, h, w, 0, darkest);
    polyline(1, h - 1, w - 1, h - 1, w - 1, 1, dark);
  }
}

// Items of a menu must be painted in ascending order: a separator also draws on the images of the
// item above, and painting that item later would clear its half of the line.
void menuDrawItem(MenuBar& bar, std::int16_t menu, std::int16_t item) {
  const MenuState& s = bar.menuState;
  const MenuItem& it = bar.menuItems.at(menu, item);
  const MenuItem& panelOwner = bar.menuItems.at(menu, 0);
  // The first item has no item above it (record 0 is the title), so its separator mark is ignored.
  const MenuItem* above = (it.separator != 0 && item > 1) ? &bar.menuItems.at(menu, item - 1) : nullptr;

  const int left = 0;
  const int top = 0;
  const int right = gfx::imageWidth(it.normalImage) - 1;
  const int bottom = gfx::imageHeight(it.normalImage) - 1;
  const int textX = left + s.textPadding;
  const int textY = s.textTop + s.textOffsetY;
  const std::string label = trimTrailingBlanks(it.label);
  const std::string keyText = trimTrailingBlanks(it.hotKeyText);
  // Right-aligns the key text, with the same padding as the label has on the left. With right =
  // 199, a text 40 pixels wide and padding 10, it starts at column 149.
  const int keyX = right - gfx::textWidth(s.font, keyText) - s.textPadding;
  const int underlineY = gfx::fontHeight(s.font) + s.textTop + s.underlineOffset + s.textOffsetY;
  const int highlightShift = std::abs(s.itemBevel);
  const int disabledShift = std::abs(s.dropBevel);

  enum class Kind { Normal, Highlight, Disabled, DisabledHighlight };
  struct Look {
    Kind kind;
    gfx::ImageId image;
    gfx::ImageId aboveImage;
    gfx::Color box;
    gfx::Color text;
    int shift;
  };
  const std::array<Look, 4> looks = {{
      {Kind::Normal, it.normalImage, above ? above->normalImage : 0, s.dropColor, s.itemTextColor, 0},
      {Kind::Highlight, it.hoverImage, above ? above->hoverImage : 0, s.itemHoverColor, s.itemHoverTextColor,
       highlightShift},
      {Kind::Disabled, it.disabledImage, above ? above->disabledImage : 0, s.disabledColor, s.disabledTextColor,
       disabledShift},
      {Kind::DisabledHighlight, it.disabledHoverImage, above ? above->disabledHoverImage : 0,
       s.disabledHoverColor, s.disabledHoverTextColor, disabledShift},
  }};

  // The label, the key text and the underline, moved by `d`, in one colour.
  const auto drawTexts = [&](int d, gfx::Color colour, bool engraved) {
    const auto element = [&](int which) {
      if (engraved) {
        // The light copy sits two pixels right and down and is drawn before the coloured element,
        // which therefore stays on top where they overlap.
        const int e = 2;
        gfx::setColor(lightShade(s.disabledColor));
        if (which == 0) gfx::drawText(textX + e, textY + e, label);
        if (which == 1) gfx::drawText(keyX + e, textY + e, keyText);
        if (which == 2) {
          gfx::line(textX + it.underlineX + e, underlineY + e, textX + it.underlineX + it.underlineWidth + e,
                    underlineY + e, lightShade(s.disabledColor));
        }
      }
      gfx::setColor(colour);
      if (which == 0) gfx::drawText(textX + d, textY + d, label);
      if (which == 1) gfx::drawText(keyX + d, textY + d, keyText);
      if (which == 2) {
        gfx::line(textX + it.underlineX + d, underlineY + d, textX + it.underlineX + it.underlineWidth + d,
                  underlineY + d, colour);
      }
    };
    element(0);
    if (it.hotKeyCode != 0) element(1);
    if (it.hotLetterCode != 0) element(2);
  };

  for (const Look& look : looks) {
    gfx::setDestination(look.image);
    gfx::clear(s.dropColor);
    // The one-pixel border left unfilled stays in the drop-down colour on flat items, and is
    // covered by the relief lines when itemBevel is set.
    if (look.kind != Kind::Normal) gfx::fillBox(left + 1, top + 1, right - 1, bottom - 1, look.box);
    drawTexts(look.shift, look.text, look.kind == Kind::Disabled && s.dropBevel != 0);
    if (s.itemBevel != 0) {
      const gfx::Color light = lightShade(look.box);
      const gfx::Color dark = darkShade(look.box);
      const bool raised = look.kind == Kind::Normal;
      polyline(left, bottom - 1, left, top, right - 1, top, raised ? light : dark);
      polyline(left, bottom, right, bottom, right, top, raised ? dark : light);
    } else if (above != nullptr) {
      gfx::line(left + 1, top, right - 1, top, s.dropBevel != 0 ? lightShade(s.dropColor) : darkShade(s.dropColor));
      gfx::setDestination(look.aboveImage);
      gfx::line(left + 1, bottom, right - 1, bottom, darkShade(s.dropColor));
      // The panel holds normal looks only. The item above was copied there before it got its dark
      // line, so it is copied again.
      if (look.kind == Kind::Normal) {
        gfx::setDestination(panelOwner.dropImage);
        putExact(above->normalImage, above->x, above->y);
      }
    }
    // Copied last, so that the panel receives the texts, the relief and the separator line. The
    // destination must be set again, since the separator branch may have moved it to another
    // image.
    if (look.kind == Kind::Normal) {
      gfx::setDestination(panelOwner.dropImage);
      putExact(it.normalImage, it.x, it.y);
    }
  }
}

}  // namespace numidor
