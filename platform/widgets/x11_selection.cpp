// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "x11_selection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "platform/text/huge_pages.h"
#include "platform/text/utf8_transcoder.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The longest piece one property holds. Pieces that stay in the processor's cache while the X
// server copies them in and the reader copies them out go faster than larger ones, whose fewer
// trips between the programs gain less than the cache loses.
constexpr std::size_t kLargestPiece = std::size_t{256} << 10;
// How long a paste waits for the owner, from the request to the last piece, as Qt's clipboard
// waits for one step: the window is frozen meanwhile, so an owner that trickles or stalls gets
// no longer than that in all.
constexpr auto kAnswerTime = std::chrono::seconds(5);
// At exit, a clipboard manager that has taken no piece for this long is not waited for any more;
// one that keeps taking pieces is, up to the longest wait, so that any size it accepts is kept.
constexpr auto kManagerSilence = std::chrono::seconds(5);
constexpr auto kLongestHandOver = std::chrono::seconds(60);
// The most target and property pairs one MULTIPLE request is served.
constexpr uint32_t kMostMultiplePairs = 64;
// An owner drops a transfer whose reader has not taken a piece for this long.
constexpr auto kAbandonedTransfer = std::chrono::seconds(30);

constexpr int kModes = 2;  // QClipboard::Clipboard and QClipboard::Selection

struct TFree {
  void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

enum TAtom : std::size_t {
  kClipboard,
  kTargets,
  kTimestamp,
  kUtf8String,
  kTextPlainUtf8,
  kTextPlain,
  kText,
  kIncr,
  kMultiple,
  kAtomPair,
  kClipboardManager,
  kSaveTargets,
  kTimeProperty,
  kReadProperty,
  kSaveProperty,
  kAtomCount
};

constexpr std::array<const char*, kAtomCount> kAtomNames = {"CLIPBOARD",
                                                            "TARGETS",
                                                            "TIMESTAMP",
                                                            "UTF8_STRING",
                                                            "text/plain;charset=utf-8",
                                                            "text/plain",
                                                            "TEXT",
                                                            "INCR",
                                                            "MULTIPLE",
                                                            "ATOM_PAIR",
                                                            "CLIPBOARD_MANAGER",
                                                            "SAVE_TARGETS",
                                                            "SCRAMBLE64_TIMESTAMP",
                                                            "SCRAMBLE64_SELECTION",
                                                            "SCRAMBLE64_SAVE_TARGETS"};

using TAtoms = std::array<xcb_atom_t, kAtomCount>;

// A connection of its own with a window of its own that is never shown, told of changes to its
// properties.
struct TConnection {
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = XCB_NONE;
  xcb_window_t window = XCB_NONE;
  TAtoms atoms{};
  std::size_t largestPiece = 0;

  TConnection() = default;
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  ~TConnection() {
    if (connection != nullptr) xcb_disconnect(connection);
  }

  bool Open() {
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return false;
    root = screens.data->root;
    NewWindow();
    std::array<xcb_intern_atom_cookie_t, kAtomCount> cookies{};
    for (std::size_t i = 0; i < kAtomCount; ++i) {
      cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])),
                                   kAtomNames[i]);
    }
    for (std::size_t i = 0; i < kAtomCount; ++i) {
      const TReply<xcb_intern_atom_reply_t> reply(
          xcb_intern_atom_reply(connection, cookies[i], nullptr));
      if (reply == nullptr) return false;
      atoms[i] = reply->atom;
    }
    // Asking for the largest request also turns big requests on where the server has them.
    const std::size_t largestRequest = std::size_t{xcb_get_maximum_request_length(connection)} * 4;
    largestPiece = std::min(kLargestPiece, largestRequest - 1024);
    return xcb_connection_has_error(connection) == 0;
  }

  // Replaces the window by a new one, which no owner of an earlier request knows.
  void NewWindow() {
    if (window != XCB_NONE) xcb_destroy_window(connection, window);
    window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
  }

  xcb_atom_t Selection(int mode) const {
    return mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY} : atoms[kClipboard];
  }
  int Mode(xcb_atom_t selection) const {
    if (selection == XCB_ATOM_PRIMARY) return QClipboard::Selection;
    return selection == atoms[kClipboard] ? QClipboard::Clipboard : -1;
  }
};

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Owns the selections on a thread of its own, so that other programs, and Qt's own clipboard in
// this one, are answered while the window is busy or waits for them.
class TX11Selections::TOwner {
 public:
  static std::unique_ptr<TOwner> Connect() {
    auto owner = std::unique_ptr<TOwner>(new TOwner);
    if (!owner->x_.Open()) return nullptr;
    owner->wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (owner->wake_ < 0) return nullptr;
    owner->thread_ = std::thread([raw = owner.get()] { raw->Run(); });
    return owner;
  }

  TOwner(const TOwner&) = delete;
  TOwner& operator=(const TOwner&) = delete;

  ~TOwner() {
    if (thread_.joinable()) {
      {
        const std::lock_guard lock(mutex_);
        quit_ = true;
      }
      Wake();
      thread_.join();
    }
    if (wake_ >= 0) close(wake_);
  }

  void Offer(int mode, const TPieceText& text) {
    {
      const std::lock_guard lock(mutex_);
      offers_[mode] = std::make_shared<TPayload>(text.Frozen());
      acquiring_[mode] = true;
    }
    Wake();
  }

  std::optional<TPieceText> Offered(int mode) const {
    const std::lock_guard lock(mutex_);
    if (offers_[mode] == nullptr) return std::nullopt;
    return offers_[mode]->text;
  }

  void HandOverToManager() {
    std::unique_lock lock(mutex_);
    if (offers_[QClipboard::Clipboard] == nullptr) return;
    handOver_ = THandOver::kAsked;
    lastStep_ = Clock::now();
    lock.unlock();
    Wake();
    lock.lock();
    const auto start = Clock::now();
    while (handOver_ != THandOver::kDone) {
      const auto now = Clock::now();
      if (now - start > kLongestHandOver || now - lastStep_ > kManagerSilence) break;
      handedOver_.wait_for(lock, std::chrono::milliseconds(100));
    }
    handOver_ = THandOver::kNone;
  }

 private:
  struct TBytes {
    uint8_t* data = nullptr;
    std::size_t size = 0;
    bool ready = false;
    TBytes() = default;
    TBytes(const TBytes&) = delete;
    TBytes& operator=(const TBytes&) = delete;
    ~TBytes() { std::free(data); }
  };
  // The text as offered, and each form of it once asked for, which serves every request for
  // that form: only the owner's thread converts it.
  struct TPayload {
    explicit TPayload(TPieceText frozen) : text(std::move(frozen)) {}
    TPieceText text;
    TBytes utf8;
    TBytes latin1;
  };
  // A transfer in pieces to one reader's property.
  struct TTransfer {
    std::shared_ptr<TPayload> payload;
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    xcb_atom_t type = XCB_NONE;
    Clock::time_point lastStep;
  };
  enum class THandOver { kNone, kAsked, kUnderWay, kDone };

  TOwner() = default;

  void Wake() const {
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
  }

  void Run() {
    xcb_connection_t* const c = x_.connection;
    const int fd = xcb_get_file_descriptor(c);
    for (;;) {
      bool startHandOver = false;
      {
        const std::lock_guard lock(mutex_);
        if (quit_) return;
        if (!askedForTime_ && (acquiring_[0] || acquiring_[1])) {
          // The server's time comes back with the change of a property of our own.
          xcb_change_property(c, XCB_PROP_MODE_APPEND, x_.window, x_.atoms[kTimeProperty],
                              XCB_ATOM_STRING, 8, 0, nullptr);
          askedForTime_ = true;
        }
        if (handOver_ == THandOver::kAsked) {
          handOver_ = THandOver::kUnderWay;
          startHandOver = true;
        }
      }
      if (startHandOver) StartHandOver();
      while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        Handle(event);
        std::free(event);
      }
      DropAbandonedTransfers();
      xcb_flush(c);
      if (xcb_connection_has_error(c) != 0) return;
      // Flushing may have read events in while it waited to write.
      if (xcb_generic_event_t* queued = xcb_poll_for_queued_event(c); queued != nullptr) {
        Handle(queued);
        std::free(queued);
        continue;
      }
      std::array<pollfd, 2> fds = {pollfd{fd, POLLIN, 0}, pollfd{wake_, POLLIN, 0}};
      const int timeout = transfers_.empty() ? -1 : 1000;
      if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;
      if ((fds[1].revents & POLLIN) != 0) {
        uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
      }
    }
  }

  void Handle(xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
      case 0: {
        // A reader that went away mid-transfer leaves errors on its window.
        const auto* error = reinterpret_cast<xcb_generic_error_t*>(event);
        std::erase_if(transfers_,
                      [&](const auto& entry) { return entry.first.first == error->resource_id; });
        break;
      }
      case XCB_PROPERTY_NOTIFY:
        PropertyChanged(reinterpret_cast<xcb_property_notify_event_t*>(event));
        break;
      case XCB_SELECTION_CLEAR:
        Cleared(reinterpret_cast<xcb_selection_clear_event_t*>(event));
        break;
      case XCB_SELECTION_REQUEST:
        Requested(reinterpret_cast<xcb_selection_request_event_t*>(event));
        break;
      case XCB_SELECTION_NOTIFY:
        if (reinterpret_cast<xcb_selection_notify_event_t*>(event)->target ==
            x_.atoms[kSaveTargets]) {
          EndHandOver();
        }
        break;
      default:
        break;
    }
  }

  void PropertyChanged(const xcb_property_notify_event_t* event) {
    if (event->window == x_.window) {
      if (event->atom == x_.atoms[kTimeProperty]) Acquire(event->time);
      return;
    }
    if (event->state != XCB_PROPERTY_DELETE) return;
    const auto found = transfers_.find({event->window, event->atom});
    if (found == transfers_.end()) return;
    TTransfer& transfer = found->second;
    // The reader took the last piece; the next one, empty once all is sent, ends the transfer.
    const std::size_t length = std::min(x_.largestPiece, transfer.size - transfer.offset);
    xcb_change_property(x_.connection, XCB_PROP_MODE_REPLACE, event->window, event->atom,
                        transfer.type, 8, static_cast<uint32_t>(length),
                        transfer.data + transfer.offset);
    transfer.offset += length;
    transfer.lastStep = Clock::now();
    {
      const std::lock_guard lock(mutex_);
      lastStep_ = transfer.lastStep;
    }
    if (length == 0) EndTransfer(found);
  }

  void EndTransfer(std::map<std::pair<xcb_window_t, xcb_atom_t>, TTransfer>::iterator transfer) {
    const xcb_window_t reader = transfer->first.first;
    transfers_.erase(transfer);
    const bool more = std::any_of(transfers_.begin(), transfers_.end(),
                                  [&](const auto& entry) { return entry.first.first == reader; });
    if (!more) {
      const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
      xcb_change_window_attributes(x_.connection, reader, XCB_CW_EVENT_MASK, &none);
    }
  }

  void DropAbandonedTransfers() {
    const auto now = Clock::now();
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      auto next = std::next(it);
      if (now - it->second.lastStep > kAbandonedTransfer) EndTransfer(it);
      it = next;
    }
  }

  void Acquire(xcb_timestamp_t time) {
    std::array<bool, kModes> acquiring{};
    {
      const std::lock_guard lock(mutex_);
      acquiring = acquiring_;
      acquiring_ = {};
      askedForTime_ = false;
    }
    for (int mode = 0; mode < kModes; ++mode) {
      if (!acquiring[mode]) continue;
      xcb_set_selection_owner(x_.connection, x_.window, x_.Selection(mode), time);
      const bool owned = OwnerOf(x_.Selection(mode)) == x_.window;
      const std::lock_guard lock(mutex_);
      if (acquiring_[mode]) continue;  // offered again meanwhile: the next time settles it
      if (owned) {
        ownedSince_[mode] = time;
      } else {
        // Another program took the selection after the text was offered.
        offers_[mode] = nullptr;
        ownedSince_[mode] = XCB_CURRENT_TIME;
      }
    }
  }

  xcb_window_t OwnerOf(xcb_atom_t selection) const {
    const TReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        x_.connection, xcb_get_selection_owner(x_.connection, selection), nullptr));
    return owner == nullptr ? xcb_window_t{XCB_NONE} : owner->owner;
  }

  void Cleared(const xcb_selection_clear_event_t* event) {
    const int mode = x_.Mode(event->selection);
    if (mode < 0 || event->owner != x_.window) return;
    const std::lock_guard lock(mutex_);
    // A text offered since is about to take the selection back.
    if (acquiring_[mode] || ownedSince_[mode] == XCB_CURRENT_TIME) return;
    if (event->time != XCB_CURRENT_TIME && event->time < ownedSince_[mode]) return;
    offers_[mode] = nullptr;
    ownedSince_[mode] = XCB_CURRENT_TIME;
  }

  // Asks the clipboard manager to take the clipboard's text over, as the freedesktop.org
  // clipboard manager convention has it; the manager then reads the text as any other program.
  // Only a text the server still knows as ours is handed over, so that another program's copy is
  // never replaced by one this program no longer offers.
  void StartHandOver() {
    xcb_connection_t* const c = x_.connection;
    xcb_timestamp_t since = XCB_CURRENT_TIME;
    {
      const std::lock_guard lock(mutex_);
      since = ownedSince_[QClipboard::Clipboard];
    }
    if (since == XCB_CURRENT_TIME || OwnerOf(x_.atoms[kClipboard]) != x_.window ||
        OwnerOf(x_.atoms[kClipboardManager]) == XCB_NONE) {
      EndHandOver();
      return;
    }
    const std::array<xcb_atom_t, 3> targets = {x_.atoms[kUtf8String], x_.atoms[kTextPlainUtf8],
                                               XCB_ATOM_STRING};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, x_.window, x_.atoms[kSaveProperty], XCB_ATOM_ATOM,
                        32, targets.size(), targets.data());
    xcb_convert_selection(c, x_.window, x_.atoms[kClipboardManager], x_.atoms[kSaveTargets],
                          x_.atoms[kSaveProperty], since);
  }

  // The manager has taken the text, or refused it; either way nothing more is waited for.
  void EndHandOver() {
    {
      const std::lock_guard lock(mutex_);
      if (handOver_ != THandOver::kUnderWay) return;
      handOver_ = THandOver::kDone;
    }
    handedOver_.notify_all();
  }

  void Requested(const xcb_selection_request_event_t* request) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = XCB_NONE;
    // Readers of old leave the property to the owner.
    const xcb_atom_t property = request->property == XCB_NONE ? request->target : request->property;
    const int mode = x_.Mode(request->selection);
    std::shared_ptr<TPayload> payload;
    xcb_timestamp_t since = XCB_CURRENT_TIME;
    if (mode >= 0) {
      const std::lock_guard lock(mutex_);
      payload = offers_[mode];
      since = ownedSince_[mode];
    }
    const bool current = payload != nullptr && since != XCB_CURRENT_TIME &&
                         (request->time == XCB_CURRENT_TIME || request->time >= since);
    // Only other windows are served. A transfer in pieces watches the requestor's properties and
    // stops watching them at its end, which on this thread's own window would stop the server
    // times it takes the selections with.
    if (current && request->requestor != x_.window) {
      const bool answered =
          request->target == x_.atoms[kMultiple]
              ? request->property != XCB_NONE &&
                    AnswerMultiple(request->requestor, property, payload, since)
              : AnswerSafely(request->requestor, request->target, property, payload, since);
      if (answered) notify.property = property;
    }
    xcb_send_event(x_.connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
  }

  // Nothing may end this thread: a request it has no memory for is refused, as one for a form it
  // does not offer is.
  bool AnswerSafely(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property,
                    const std::shared_ptr<TPayload>& payload, xcb_timestamp_t since) {
    try {
      return Answer(requestor, target, property, payload, since);
    } catch (const std::exception&) {
      return false;
    }
  }

  // The requestor's property holds pairs of a target and a property, each answered as a request
  // of its own; a pair that is not has its property replaced by None.
  bool AnswerMultiple(xcb_window_t requestor, xcb_atom_t property,
                      const std::shared_ptr<TPayload>& payload, xcb_timestamp_t since) {
    xcb_connection_t* const c = x_.connection;
    TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         kMostMultiplePairs * 2),
        nullptr));
    if (reply == nullptr || reply->type == XCB_NONE || reply->format != 32) return false;
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
    std::vector<xcb_atom_t> pairs(values, values + count - count % 2);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
      const bool answered = pairs[i] != x_.atoms[kMultiple] && pairs[i + 1] != XCB_NONE &&
                            AnswerSafely(requestor, pairs[i], pairs[i + 1], payload, since);
      if (!answered) pairs[i + 1] = XCB_NONE;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, reply->type, 32,
                        static_cast<uint32_t>(pairs.size()), pairs.data());
    return true;
  }

  bool Answer(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property,
              const std::shared_ptr<TPayload>& payload, xcb_timestamp_t since) {
    xcb_connection_t* const c = x_.connection;
    const TAtoms& atoms = x_.atoms;
    if (target == atoms[kTargets]) {
      const std::array<xcb_atom_t, 8> targets = {
          atoms[kTargets],       atoms[kTimestamp], atoms[kMultiple], atoms[kUtf8String],
          atoms[kTextPlainUtf8], atoms[kTextPlain], atoms[kText],     XCB_ATOM_STRING};
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                          targets.size(), targets.data());
      return true;
    }
    if (target == atoms[kTimestamp]) {
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                          &since);
      return true;
    }
    const TBytes* form = nullptr;
    if (target == XCB_ATOM_STRING) {
      form = ConvertToLatin1(*payload);
    } else if (target == atoms[kUtf8String] || target == atoms[kTextPlainUtf8] ||
               target == atoms[kTextPlain] || target == atoms[kText]) {
      form = ConvertToUtf8(*payload);
    }
    if (form == nullptr) return false;
    TTransfer transfer;
    transfer.payload = payload;
    transfer.type = target == atoms[kText] ? atoms[kUtf8String] : target;
    transfer.data = form->data;
    transfer.size = form->size;
    if (transfer.size <= x_.largestPiece) {
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, transfer.type, 8,
                          static_cast<uint32_t>(transfer.size), transfer.data);
      return true;
    }
    // Too long for one property: the reader takes it piece by piece, deleting each piece to ask
    // for the next.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &events);
    const auto lowerBound = static_cast<uint32_t>(std::min<std::size_t>(transfer.size, UINT32_MAX));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, atoms[kIncr], 32, 1,
                        &lowerBound);
    transfer.lastStep = Clock::now();
    transfers_[{requestor, property}] = std::move(transfer);
    return true;
  }

  // Null where there is no memory for it.
  static const TBytes* ConvertToUtf8(TPayload& payload) {
    TBytes& utf8 = payload.utf8;
    if (utf8.ready) return &utf8;
    const std::size_t room = MostUtf8Bytes(static_cast<std::size_t>(payload.text.size()));
    // Only the bytes written are touched, so the room reserved beyond them costs no memory.
    auto* bytes = static_cast<uint8_t*>(std::malloc(std::max<std::size_t>(room, 1)));
    if (bytes == nullptr) return nullptr;
    AdviseHugePages(bytes, room);
    std::size_t written = 0;
    char16_t held = 0;  // a high surrogate that ended the last run, whose pair may start the next
    const auto convert = [&](std::u16string_view units) {
      written += Utf16ToUtf8(units, bytes + written, room - written);
    };
    payload.text.ForEachRun([&](const char16_t* data, qsizetype length) {
      std::u16string_view run(data, static_cast<std::size_t>(length));
      if (held != 0) {
        const bool paired = IsLowSurrogate(run.front());
        const std::array<char16_t, 2> pair = {held, run.front()};
        convert({pair.data(), paired ? 2U : 1U});
        if (paired) run.remove_prefix(1);
        held = 0;
      }
      if (!run.empty() && IsHighSurrogate(run.back())) {
        held = run.back();
        run.remove_suffix(1);
      }
      convert(run);
    });
    if (held != 0) convert({&held, 1});
    if (auto* fitted =
            static_cast<uint8_t*>(std::realloc(bytes, std::max<std::size_t>(written, 1)));
        fitted != nullptr) {
      bytes = fitted;
    }
    utf8.data = bytes;
    utf8.size = written;
    utf8.ready = true;
    return &utf8;
  }

  // For the oldest readers: characters beyond Latin-1 become question marks. Null where there is
  // no memory for it.
  static const TBytes* ConvertToLatin1(TPayload& payload) {
    TBytes& latin1 = payload.latin1;
    if (latin1.ready) return &latin1;
    const auto room = static_cast<std::size_t>(payload.text.size());
    auto* bytes = static_cast<uint8_t*>(std::malloc(std::max<std::size_t>(room, 1)));
    if (bytes == nullptr) return nullptr;
    AdviseHugePages(bytes, room);
    std::size_t written = 0;
    bool afterHigh = false;
    payload.text.ForEachRun([&](const char16_t* data, qsizetype length) {
      for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = data[i];
        const bool secondHalf = afterHigh && IsLowSurrogate(unit);
        afterHigh = IsHighSurrogate(unit);
        if (secondHalf) continue;
        bytes[written++] = unit < 0x100 ? static_cast<uint8_t>(unit) : uint8_t{'?'};
      }
    });
    latin1.data = bytes;
    latin1.size = written;
    latin1.ready = true;
    return &latin1;
  }

  TConnection x_;
  int wake_ = -1;
  std::thread thread_;
  // Touched by the owner's thread only.
  std::map<std::pair<xcb_window_t, xcb_atom_t>, TTransfer> transfers_;
  bool askedForTime_ = false;  // guarded by mutex_ too, beside acquiring_

  mutable std::mutex mutex_;
  std::array<std::shared_ptr<TPayload>, kModes> offers_;
  std::array<bool, kModes> acquiring_{};
  std::array<xcb_timestamp_t, kModes> ownedSince_{};
  bool quit_ = false;
  THandOver handOver_ = THandOver::kNone;
  Clock::time_point lastStep_;  // the last piece any reader took
  std::condition_variable handedOver_;
};

// Reads another program's selection on the window's thread, as a paste waits for it anyway.
class TX11Selections::TReader {
 public:
  static std::unique_ptr<TReader> Connect() {
    auto reader = std::unique_ptr<TReader>(new TReader);
    if (!reader->x_.Open()) return nullptr;
    xcb_flush(reader->x_.connection);
    return reader;
  }

  std::optional<TPieceText> Read(int mode) {
    xcb_connection_t* const c = x_.connection;
    if (xcb_connection_has_error(c) != 0) return std::nullopt;
    const auto deadline = Clock::now() + kAnswerTime;
    const xcb_atom_t selection = x_.Selection(mode);
    const TReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (owner == nullptr) return std::nullopt;
    if (owner->owner == XCB_NONE) return TPieceText();
    const xcb_window_t window = x_.window;
    const xcb_atom_t property = x_.atoms[kReadProperty];
    xcb_delete_property(c, window, property);
    xcb_convert_selection(c, window, selection, x_.atoms[kUtf8String], property, XCB_CURRENT_TIME);
    xcb_flush(c);
    const TReply<xcb_generic_event_t> answer(
        WaitFor(deadline, [&](const xcb_generic_event_t* event) {
          return (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                 reinterpret_cast<const xcb_selection_notify_event_t*>(event)->requestor == window;
        }));
    if (answer == nullptr) return GiveUp();
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property == XCB_NONE) {
      return std::nullopt;
    }
    TReply<xcb_get_property_reply_t> reply = TakeProperty();
    if (reply == nullptr) return std::nullopt;
    TTextBuilder text;
    if (reply->type != x_.atoms[kIncr]) {
      text.Reserve(Value(*reply).size());
      text.Append(Value(*reply));
      return text.Finish();
    }
    // The INCR property gives a lower bound of the length, which the owner may make up: room is
    // taken only for what arrives. Taking the INCR property deleted it, which asked for the first
    // piece; taking each piece asks for the next, which the owner prepares while this one is
    // converted.
    for (;;) {
      const TReply<xcb_generic_event_t> piece(
          WaitFor(deadline, [&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            return notify->window == window && notify->atom == property &&
                   notify->state == XCB_PROPERTY_NEW_VALUE;
          }));
      if (piece == nullptr) return GiveUp();
      reply = TakeProperty();
      // A piece that is no text ends the transfer as silence would.
      if (reply == nullptr) return GiveUp();
      if (Value(*reply).empty()) return text.Finish();
      text.Append(Value(*reply));
    }
  }

 private:
  // The text read so far, converted piece by piece as it comes, into large blocks that are
  // reserved but touched only as far as they are written; a character cut off at the end of one
  // piece waits for the rest in the next.
  class TTextBuilder {
   public:
    void Reserve(std::size_t units) {
      Flush();
      block_.reserve(std::max<std::size_t>(units, 1));
      AdviseHugePages(block_.data(), block_.capacity() * sizeof(char16_t));
    }

    // The bytes are read as UTF-8 whatever type the owner gives them, since UTF-8 is what was
    // asked for; Qt reads an answer in the form it asked for too.
    void Append(std::span<const uint8_t> bytes) {
      // At most one unit a byte, and the few bytes left over from the last piece.
      const std::size_t most = bytes.size() + cutOff_.size();
      if (block_.capacity() - block_.size() < most) {
        Reserve(std::max({most, kBlockUnits, static_cast<std::size_t>(text_.size())}));
      }
      if (!cutOff_.empty()) {
        const std::size_t had = cutOff_.size();
        const std::size_t more = std::min<std::size_t>(bytes.size(), 4);
        cutOff_.insert(cutOff_.end(), bytes.begin(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(more));
        std::size_t consumed = 0;
        AppendUtf8AsUtf16(cutOff_, block_, &consumed);
        if (consumed < had) {
          cutOff_.erase(cutOff_.begin(), cutOff_.begin() + static_cast<std::ptrdiff_t>(consumed));
          cutOff_.insert(cutOff_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(more),
                         bytes.end());
          return;
        }
        bytes = bytes.subspan(consumed - had);
        cutOff_.clear();
      }
      std::size_t consumed = 0;
      AppendUtf8AsUtf16(bytes, block_, &consumed);
      cutOff_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(consumed), bytes.end());
    }

    // Reads as Qt reads a text from another program: a sequence cut off by the end of the text
    // gives a U+FFFD for each of its bytes, and a byte order mark at the start is dropped.
    TPieceText Finish() {
      block_.append(cutOff_.size(), u'\uFFFD');
      // Some programs end their text with a NUL, which Qt drops too.
      if (!block_.empty() && block_.back() == u'\0') block_.pop_back();
      Flush();
      if (!text_.isEmpty() && text_.at(0) == u'\uFEFF') text_.Remove(0, 1);
      return std::move(text_);
    }

   private:
    static constexpr std::size_t kBlockUnits = std::size_t{1} << 22;

    void Flush() {
      if (!block_.empty()) text_.Insert(text_.size(), TPieceText(std::move(block_)));
      block_ = std::u16string();
    }

    TPieceText text_;
    std::u16string block_;
    std::vector<uint8_t> cutOff_;
  };

  TReader() = default;

  // An owner that does not finish in time, or breaks off: nothing is pasted, as Qt pastes nothing
  // then, rather than a text that would pass for the whole one. Its late answers go to a window
  // of the past, and Qt is not asked, which would keep the window waiting for the same owner.
  std::optional<TPieceText> GiveUp() {
    x_.NewWindow();
    xcb_flush(x_.connection);
    if (xcb_connection_has_error(x_.connection) != 0) return std::nullopt;
    return TPieceText();
  }

  static std::span<const uint8_t> Value(const xcb_get_property_reply_t& reply) {
    auto& mutableReply = const_cast<xcb_get_property_reply_t&>(reply);
    return {static_cast<const uint8_t*>(xcb_get_property_value(&mutableReply)),
            static_cast<std::size_t>(xcb_get_property_value_length(&mutableReply))};
  }

  // The whole property, deleted; null where it holds no text.
  TReply<xcb_get_property_reply_t> TakeProperty() {
    xcb_connection_t* const c = x_.connection;
    TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 1, x_.window, x_.atoms[kReadProperty],
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
    if (reply == nullptr || reply->type == XCB_NONE) return nullptr;
    if (reply->type != x_.atoms[kIncr] && reply->format != 8) return nullptr;
    return reply;
  }

  // The next event that `wanted` accepts, others dropped; null once the deadline has passed or
  // the connection broke.
  template <typename Wanted>
  xcb_generic_event_t* WaitFor(Clock::time_point deadline, Wanted wanted) {
    xcb_connection_t* const c = x_.connection;
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        if (wanted(event)) return event;
        std::free(event);
      }
      if (xcb_connection_has_error(c) != 0) return nullptr;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return nullptr;
      pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left));
    }
  }

  TConnection x_;
};

TX11Selections::TX11Selections(std::unique_ptr<TOwner> owner, std::unique_ptr<TReader> reader)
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
  if (QCoreApplication::instance() == nullptr ||
      QGuiApplication::platformName() != QStringLiteral("xcb")) {
    return nullptr;
  }
  auto owner = TOwner::Connect();
  auto reader = TReader::Connect();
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
