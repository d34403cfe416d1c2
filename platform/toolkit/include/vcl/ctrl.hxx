// Controls: the windows dialogs are made of. Each can be built from a control resource
// (a local id of its dialog, else a stand-alone control of the resource file), which gives
// its place, size and text in application-font units of its parent.
#pragma once

#include <vcl/window.hxx>

class Control : public Window {
 public:
  Control(Window* parent, WinBits style) : Window(parent, style) {}
  // The text with the style's label font and colour, the way labels draw it.
  Font GetLabelFont() const;
  Color GetLabelColor() const;

 protected:
  Control(Window* parent, const ResourceId& id, const char* type, WinBits style = 0) : Window(parent, style) { LoadResource(id, type); }
  // A text field's ground: the field colour (the face colour when disabled, the control
  // background when set) inside a border of the shadow colour (none without WB_BORDER);
  // then the application font in the field's text colour.
  void DrawField();
  // A focus frame one pixel inside `rect`.
  void DrawFocus(const Rectangle& rect);
  void GetFocus() override { Invalidate(); }
  void LoseFocus() override { Invalidate(); }
  unsigned short TextAlignment() const;
};
