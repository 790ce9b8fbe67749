// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace platform {

class TTitleBar;

// Base of the program's windows. A form description (a Qt Designer file) gives the layout; the
// settings Qt has no property for travel in it as dynamic properties, which Loaded() applies:
//   Position      "poScreenCenter" centres the window, frame included, on its screen when first
//                 shown
//   BorderStyle   "bsSingle" fixes the client size
//   BorderIcons   "biSystemMenu,biMinimize[,biMaximize]" chooses the title bar's boxes; where the
//                 window system leaves title bars to the program, the form draws its own above the
//                 client area
//   Color         "clBtnFace" paints the window in the face colour of dialogs, the palette's Window
//   PixelsPerInch the DPI the fonts were designed at, so point sizes become the designed pixels
//   TabOrder      on a control: its place in the Tab order; the first one has the focus at start
//   OnClick       on a TButton: the name of the form's handler, "name(QObject*)"
class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

  // Draws the form's own title bar above its controls, or leaves the title bar to the window
  // system; the client area keeps its size either way. Where the form draws its own, it is
  // frameless to the window system.
  void SetOwnTitleBar(bool own);
  bool HasOwnTitleBar() const { return titleBar_ != nullptr; }

 protected:
  // For the derived form to call once its description is set up.
  void Loaded();

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ApplyBorder();
  void ApplyFontResolution();
  void ApplyTabOrder();
  void BindClickHandlers();

  bool centreOnShow_ = false;
  // Whether the compositor is yet to be watched for leaving the title bar to the window after all.
  bool watchGrantedTitleBar_ = false;
  // The flags the window system's title bar is asked for.
  Qt::WindowFlags titleBarFlags_;
  // Where the window draws its own title bar; a child of the form.
  TTitleBar* titleBar_ = nullptr;
};

}  // namespace platform
