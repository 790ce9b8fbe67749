// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "system_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace platform {

TSystemMenu::TSystemMenu(QWidget& owner, std::function<QPoint()> keyboardAnchor)
    : QObject(&owner), window_(*owner.window()), keyboardAnchor_(std::move(keyboardAnchor)) {
  setObjectName(QStringLiteral("SystemMenu"));
  // The texts of Qt's own window menu, which Qt's translations carry.
  close_ = new QAction(QCoreApplication::translate("QMdiSubWindow", "&Close"), this);
  close_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  close_->setShortcutContext(Qt::WindowShortcut);
  connect(close_, &QAction::triggered, &window_, &QWidget::close);
  window_.addAction(close_);
  auto* open = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), &owner);
  connect(open, &QShortcut::activated, this, [this] { Popup(keyboardAnchor_()); });
}

TSystemMenu::~TSystemMenu() = default;

QMenu& TSystemMenu::Menu() {
  if (menu_ != nullptr) return *menu_;
  menu_ = std::make_unique<QMenu>(&window_);
  menu_->setObjectName(QStringLiteral("SystemMenuPopup"));
  QAction* move = menu_->addAction(QCoreApplication::translate("QMdiSubWindow", "&Move"));
  // The window system moves the window as the pointer goes, as from a press on the title bar.
  connect(move, &QAction::triggered, this, [this] {
    if (QWindow* handle = window_.windowHandle()) handle->startSystemMove();
  });
  QAction* minimise = menu_->addAction(QCoreApplication::translate("QMdiSubWindow", "Mi&nimize"));
  connect(minimise, &QAction::triggered, &window_, &QWidget::showMinimized);
  menu_->addSeparator();
  menu_->addAction(close_);
  return *menu_;
}

void TSystemMenu::Popup(QPoint globalPosition) { Menu().popup(globalPosition); }

}  // namespace platform
