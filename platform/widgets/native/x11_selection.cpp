// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "x11_selection.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

#include "display_server.h"
#include "x11_selection_owner.h"
#include "x11_selection_reader.h"

namespace platform {

TX11Selections::TX11Selections(std::unique_ptr<TX11SelectionOwner> owner,
                               std::unique_ptr<TX11SelectionReader> reader)
    : owner_(std::move(owner)), reader_(std::move(reader)) {
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
          &TX11Selections::HandOverToManager);
}

void TX11Selections::HandOverToManager() { owner_->HandOverToManager(); }

TX11Selections::~TX11Selections() = default;

TX11Selections* TX11Selections::Instance() {
  static QPointer<TX11Selections> instance;
  static bool tried = false;
  if (instance != nullptr || tried) return instance;
  tried = true;
  if (!ServesX11ClipboardItself()) return nullptr;
  auto owner = TX11SelectionOwner::Connect();
  auto reader = TX11SelectionReader::Connect();
  if (owner == nullptr || reader == nullptr) return nullptr;
  instance = new TX11Selections(std::move(owner), std::move(reader));
  instance->setParent(QCoreApplication::instance());
  return instance;
}

void TX11Selections::Offer(QClipboard::Mode mode, const TPieceText& text) {
  owner_->Offer(mode, text);
}

std::optional<TPieceText> TX11Selections::Offered(QClipboard::Mode mode) const {
  return owner_->Offered(mode);
}

std::optional<TPieceText> TX11Selections::Read(QClipboard::Mode mode) {
  return reader_->Read(mode);
}

}  // namespace platform
