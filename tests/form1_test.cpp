// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "form1_test.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "codec/text_codec.h"
#include "platform/text/exception.h"
#include "platform/widgets/application.h"
#include "platform/widgets/button.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/form.h"
#include "platform/widgets/labeled_edit.h"
#include "ui/form1.h"

namespace {

const QString kUnmappable = QStringLiteral(
    "No mapping for the Unicode character exists in the target multi-byte code page");

QString Encoded(const QString& text) {
  return QString::fromStdU16String(scramble64::EncodeText(text.toStdU16String()));
}

// What a modal box showed while an action ran; the box is closed as soon as it is seen.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QWidget* owner = nullptr;
  QString okText;
};

template <typename Action>
std::optional<SeenBox> BoxShownDuring(Action action) {
  std::optional<SeenBox> seen;
  QTimer watcher;
  watcher.setInterval(10);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    const QAbstractButton* ok = box->button(QMessageBox::Ok);
    seen = SeenBox{box->windowTitle(),  box->text(),
                   box->icon(),         box->standardButtons(),
                   box->parentWidget(), ok != nullptr ? ok->text() : QString()};
    box->accept();
  });
  watcher.start();
  action();
  QTest::qWait(50);
  return seen;
}

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// A form like the main window whose handler fails before it sets the result box.
class FailingForm : public platform::TForm {
  Q_OBJECT

 public:
  FailingForm() {
    setObjectName(QStringLiteral("FailingForm"));
    resize(200, 100);
    source = new platform::TLabeledEdit(this);
    result = new platform::TLabeledEdit(this);
    button = new platform::TButton(this);
    button->setProperty("OnClick", QStringLiteral("btnFailClick"));
    Loaded();
  }

  Q_INVOKABLE void btnFailClick(QObject* /*Sender*/) {
    const QString text = source->text();
    if (text == u"memory") throw std::bad_alloc();
    throw platform::EEncodingError(kUnmappable.toStdString());
  }

  platform::TLabeledEdit* source;
  platform::TLabeledEdit* result;
  platform::TButton* button;
};

// A form whose button names a handler the form lacks, as a misspelt name in a form description.
class FormWithAMisspeltHandler : public platform::TForm {
 public:
  FormWithAMisspeltHandler() {
    setObjectName(QStringLiteral("MisspeltForm"));
    (new platform::TButton(this))->setProperty("OnClick", QStringLiteral("btnEncodeClik"));
    Loaded();
  }
};

}  // namespace

void Form1Test::initTestCase() {
  platform::Application->CreateForm(Form1);
  Form1->show();
  QApplication::setActiveWindow(Form1);
  QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void Form1Test::cleanupTestCase() { Form1->close(); }

void Form1Test::init() {
  QApplication::setActiveWindow(Form1);
  Form1->edtSrc->setFocus();
}

void Form1Test::layoutMatchesTheDesign_data() {
  QTest::addColumn<QWidget*>("widget");
  QTest::addColumn<QRect>("geometry");
  QTest::newRow("edtSrc") << static_cast<QWidget*>(Form1->edtSrc) << QRect(28, 32, 348, 21);
  QTest::newRow("edtDest") << static_cast<QWidget*>(Form1->edtDest) << QRect(27, 80, 349, 21);
  QTest::newRow("btnEncode") << static_cast<QWidget*>(Form1->btnEncode) << QRect(114, 119, 75, 25);
  QTest::newRow("btnDecode") << static_cast<QWidget*>(Form1->btnDecode) << QRect(213, 119, 75, 25);
  QTest::newRow("edtSrc label") << static_cast<QWidget*>(Form1->edtSrc->EditLabel())
                                << QRect(28, 16, -1, 13);
  QTest::newRow("edtDest label") << static_cast<QWidget*>(Form1->edtDest->EditLabel())
                                 << QRect(27, 64, -1, 13);
}

void Form1Test::layoutMatchesTheDesign() {
  QFETCH(QWidget*, widget);
  QFETCH(QRect, geometry);
  QCOMPARE(widget->parentWidget(), Form1);
  QCOMPARE(widget->pos(), geometry.topLeft());
  QCOMPARE(widget->height(), geometry.height());
  // A label is as wide as its caption in the font at hand; it must not cut the caption off.
  if (geometry.width() < 0) {
    QVERIFY(widget->width() >= widget->sizeHint().width());
  } else {
    QCOMPARE(widget->width(), geometry.width());
  }
  QVERIFY(widget->isVisible());
}

void Form1Test::captionsAndSettings() {
  QCOMPARE(Form1->windowTitle(), QStringLiteral("Base64 和解密解密"));
  QCOMPARE(Form1->objectName(), QStringLiteral("Form1"));
  QCOMPARE(Form1->edtSrc->EditLabel()->text(), QStringLiteral("要进行编码或解码的字符"));
  QCOMPARE(Form1->edtDest->EditLabel()->text(), QStringLiteral("Base64编码或解码结果"));
  QCOMPARE(Form1->edtSrc->EditLabel()->buddy(), Form1->edtSrc);
  QCOMPARE(Form1->edtDest->EditLabel()->buddy(), Form1->edtDest);
  QCOMPARE(Form1->btnEncode->text(), QStringLiteral("Encode"));
  QCOMPARE(Form1->btnDecode->text(), QStringLiteral("Decode"));
  QCOMPARE(Form1->font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(Form1->font().pixelSize(), 11);
  QCOMPARE(Form1->backgroundRole(), QPalette::Window);
  QVERIFY(!Form1->edtSrc->text().isEmpty());
  QVERIFY(!Form1->edtSrc->text().contains(u'\n'));
  QVERIFY(Form1->edtDest->text().isEmpty());
  QVERIFY(!Form1->edtSrc->isReadOnly());
  QVERIFY(!Form1->edtDest->isReadOnly());
  QCOMPARE(QApplication::windowIcon().isNull(), false);
}

void Form1Test::windowIsFixedSizeWithoutMaximize() {
  QCOMPARE(Form1->size(), QSize(402, 156));
  QCOMPARE(Form1->minimumSize(), QSize(402, 156));
  QCOMPARE(Form1->maximumSize(), QSize(402, 156));
  const Qt::WindowFlags flags = Form1->windowFlags();
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  Form1->resize(600, 400);
  QCOMPARE(Form1->size(), QSize(402, 156));
}

void Form1Test::windowIsCentredOnItsScreen() {
  const QPoint centre = Form1->screen()->availableGeometry().center();
  QVERIFY2((Form1->frameGeometry().center() - centre).manhattanLength() <= 2,
           qPrintable(QStringLiteral("window centre %1,%2")
                          .arg(Form1->frameGeometry().center().x())
                          .arg(Form1->frameGeometry().center().y())));
}

void Form1Test::formHasTheDialogFaceColour() {
  TForm1 fresh;
  QPalette palette = fresh.palette();
  const QColor face(0xd4, 0xd0, 0xc8);
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::Button, QColor(0xfa, 0xfa, 0xfa));
  fresh.setPalette(palette);
  // A spot of the form that no control covers.
  const QImage picture = fresh.grab(QRect(4, 4, 8, 8)).toImage();
  QCOMPARE(picture.pixelColor(0, 0), face);
  QCOMPARE(picture.pixelColor(picture.width() - 1, picture.height() - 1), face);
}

void Form1Test::tabOrderAndInitialFocus() {
  TForm1 fresh;
  fresh.show();
  QApplication::setActiveWindow(&fresh);
  QVERIFY(QTest::qWaitForWindowActive(&fresh));
  QCOMPARE(QApplication::focusWidget(), fresh.edtSrc);
  const QWidget* order[] = {fresh.edtDest, fresh.btnEncode, fresh.btnDecode, fresh.edtSrc};
  for (const QWidget* expected : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), expected);
  }
  fresh.close();
}

// Assistive technology meets a window (not a filler pane) whose controls come in the order they
// are seen, each label before its box and the buttons last, while Tab keeps its own order.
void Form1Test::accessibleWindowListsItsControlsAsSeen() {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
  QVERIFY(window != nullptr);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), Form1->windowTitle());
  const QList<QObject*> seen = {
      Form1->edtSrc->EditLabel(), Form1->edtSrc,   Form1->edtDest->EditLabel(), Form1->edtDest,
      Form1->btnEncode,           Form1->btnDecode};
  QList<QObject*> listed;
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface* child = window->child(i);
    QVERIFY(child != nullptr);
    QCOMPARE(window->indexOfChild(child), i);
    QCOMPARE(child->parent(), window);
    listed.append(child->object());
  }
  QCOMPARE(listed, seen);
  QCOMPARE(window->child(-1), nullptr);
  QCOMPARE(window->child(window->childCount()), nullptr);
}

void Form1Test::encodeAndDecodeFillTheResultBox_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("typical") << QStringLiteral("你好，世界！Hello, world!");
  QTest::newRow("empty") << QString();
  QString longText;
  while (longText.size() < 100'000) longText += QStringLiteral("scramble 六十四 base64 ");
  longText.truncate(100'000);
  QTest::newRow("100,000 characters") << longText;
}

void Form1Test::encodeAndDecodeFillTheResultBox() {
  QFETCH(QString, text);
  Form1->edtSrc->setText(text);
  Form1->edtDest->setText(QStringLiteral("previous result"));
  QCOMPARE(Form1->edtSrc->text().size(), text.size());

  Click(Form1->btnEncode);
  const QString encoded = Form1->edtDest->text();
  QCOMPARE(encoded, Encoded(text));
  QCOMPARE(Form1->edtSrc->text(), text);
  Click(Form1->btnEncode);
  QCOMPARE(Form1->edtDest->text(), encoded);

  Form1->edtSrc->setText(encoded);
  Click(Form1->btnDecode);
  QCOMPARE(Form1->edtDest->text(), text);
  QCOMPARE(Form1->edtSrc->text(), encoded);
}

void Form1Test::resultKeepsItsLineBreaks() {
  Form1->edtSrc->setText(QString(57, u'x'));
  Click(Form1->btnEncode);
  QVERIFY(Form1->edtDest->text().endsWith(QStringLiteral("\r\n")));
  Form1->edtSrc->setText(QString(58, u'x'));
  Click(Form1->btnEncode);
  QCOMPARE(Form1->edtDest->text().count(QStringLiteral("\r\n")), 1);
  QCOMPARE(Form1->edtDest->text().size(), 76 + 2 + 4);
}

void Form1Test::twentyMillionCharactersGoThroughTheBoxes() {
  QString text;
  text.reserve(20'000'000 + 64);
  while (text.size() < 20'000'000) text += QStringLiteral("长文本 paste, Encode, copy back. ");
  text.truncate(20'000'000);
  QApplication::clipboard()->setText(text);
  Form1->edtSrc->setFocus();
  QTest::keyClick(Form1->edtSrc, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Form1->edtSrc, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Form1->edtSrc->textLength(), text.size());

  Click(Form1->btnEncode);
  Form1->edtDest->setFocus();
  QTest::keyClick(Form1->edtDest, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Form1->edtDest, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QApplication::clipboard()->text();
  QCOMPARE(copied.size(), Encoded(text).size());
  QVERIFY(copied == Encoded(text));
  QVERIFY(Form1->edtSrc->text() == text);
  QApplication::clipboard()->clear();
  Form1->edtSrc->setText(QStringLiteral("abc"));
  Form1->edtDest->clear();
}

void Form1Test::enterAndEscapePressNothing() {
  Form1->edtSrc->setText(QStringLiteral("abc"));
  Form1->edtDest->clear();
  for (QWidget* widget :
       {static_cast<QWidget*>(Form1->edtSrc), static_cast<QWidget*>(Form1->btnEncode)}) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_Enter);
    QTest::keyClick(widget, Qt::Key_Escape);
  }
  QVERIFY(Form1->edtDest->text().isEmpty());
  QVERIFY(Form1->isVisible());
  QVERIFY(!Form1->btnEncode->isDefault() && !Form1->btnDecode->isDefault());
}

void Form1Test::malformedBase64DecodesWithoutAnErrorBox() {
  for (const QString& text : {QStringLiteral("this is not base64!"), QStringLiteral("Q"),
                              QStringLiteral("===="), QStringLiteral("中文 ¿?")}) {
    Form1->edtSrc->setText(text);
    Form1->edtDest->setText(QStringLiteral("previous result"));
    const auto box = BoxShownDuring([] { Click(Form1->btnDecode); });
    QVERIFY2(!box.has_value(), qPrintable(text));
    QCOMPARE(Form1->edtDest->text(),
             QString::fromStdU16String(scramble64::DecodeText(text.toStdU16String())));
  }
}

void Form1Test::everyHandlerNamedIsFoundWhenTheFormLoads() {
  for (const platform::TButton* button : Form1->findChildren<platform::TButton*>()) {
    QVERIFY2(button->OnClick, qPrintable(button->objectName()));
  }
  try {
    const FormWithAMisspeltHandler form;
    QFAIL("the form loaded without the handler it names");
  } catch (const platform::Exception& error) {
    QCOMPARE(QString::fromUtf8(error.what()),
             QStringLiteral("The form MisspeltForm has no handler btnEncodeClik(QObject*)"));
  }
}

void Form1Test::handlerFailureIsShownAndTheWindowCarriesOn() {
  FailingForm form;
  form.show();
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  form.result->setText(QStringLiteral("previous result"));

  const auto box = BoxShownDuring([&] { Click(form.button); });
  QVERIFY(box.has_value());
  QCOMPARE(box->text, kUnmappable + u'.');
  QCOMPARE(box->title, QStringLiteral("ui_tests"));
  QCOMPARE(box->icon, QMessageBox::Critical);
  QCOMPARE(box->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(box->owner, &form);
  QCOMPARE(form.result->text(), QStringLiteral("previous result"));

  form.source->setText(QStringLiteral("memory"));
  const auto memoryBox = BoxShownDuring([&] { Click(form.button); });
  QVERIFY(memoryBox.has_value());
  QCOMPARE(memoryBox->text, QStringLiteral("Out of memory."));

  // Both windows go on working after the box is dismissed.
  const auto again = BoxShownDuring([&] { Click(form.button); });
  QVERIFY(again.has_value());
  form.close();
  QApplication::setActiveWindow(Form1);
  Form1->edtSrc->setText(QStringLiteral("A"));
  Click(Form1->btnEncode);
  QCOMPARE(Form1->edtDest->text(), Encoded(QStringLiteral("A")));
}

void Form1Test::qtTextsSpeakTheUserLanguage() {
  const auto entries = [](auto& box) {
    box.setText(QStringLiteral("some text"));
    box.setSelection(2, 3);
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts.append(action->text());
    }
    return texts;
  };
  QLineEdit qtBox;
  const QStringList qt = entries(qtBox);
  TForm1 form;
  const QStringList ours = entries(*form.edtDest);
  QCOMPARE(ours, qt);

  const auto box = BoxShownDuring([] {
    platform::Application->HandleException(std::make_exception_ptr(std::runtime_error("failed")));
  });
  QVERIFY(box.has_value());
  QMessageBox qtMessageBox(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok);
  QCOMPARE(box->okText, qtMessageBox.button(QMessageBox::Ok)->text());

  const QLocale::Language language = QLocale().language();
  if (language != QLocale::C && language != QLocale::English) {
    const QStringList english = {QStringLiteral("&Undo"),     QStringLiteral("&Redo"),
                                 QStringLiteral("Cu&t"),      QStringLiteral("&Copy"),
                                 QStringLiteral("&Paste"),    QStringLiteral("Delete"),
                                 QStringLiteral("Select All")};
    QCOMPARE(ours.size(), english.size());
    for (qsizetype entry = 0; entry < ours.size(); ++entry) {
      QVERIFY2(!ours[entry].startsWith(english[entry]), qPrintable(ours[entry]));
    }
  }
  // A language read right to left leaves the window as designed, left to right.
  QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
  QCOMPARE(Form1->layoutDirection(), Qt::LeftToRight);
}

void Form1Test::errorTextGainsAFullStop_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("word") << "code page"
                        << "code page.";
  QTest::newRow("full stop") << "done."
                             << "done.";
  QTest::newRow("exclamation") << "done!"
                               << "done!";
  QTest::newRow("hyphen") << "a -"
                          << "a -";
  QTest::newRow("slash") << "a/"
                         << "a/.";
  QTest::newRow("ideographic full stop") << "错误。"
                                         << "错误。.";
  QTest::newRow("empty") << ""
                         << "";
}

void Form1Test::errorTextGainsAFullStop() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(platform::MessageWithFullStop(message), shown);
}

void Form1Test::errorCaptionComesFromTheExecutable_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  QTest::newRow("plain name") << "/usr/bin/scramble64"
                              << "scramble64";
  QTest::newRow("upper case") << "/opt/SCRAMBLE64"
                              << "Scramble64";
  QTest::newRow("dotted name") << "/x/My.App.bin"
                               << "My";
  QTest::newRow("no folder") << "ui_Tests"
                             << "ui_tests";
}

void Form1Test::errorCaptionComesFromTheExecutable() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  QCOMPARE(platform::TitleFromExecutable(path), title);
}

void Form1Test::scalesWithTheDevicePixelRatio() {
  const double expected = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                              ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                              : Form1->screen()->devicePixelRatio();
  QCOMPARE(Form1->devicePixelRatio(), expected);
  QCOMPARE(Form1->size(), QSize(402, 156));
  QCOMPARE(Form1->btnEncode->geometry(), QRect(114, 119, 75, 25));
  const QPixmap picture = Form1->grab();
  QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(402, 156));
  QCOMPARE(picture.size(), (QSizeF(402, 156) * expected).toSize());
}

#include "form1_test.moc"
