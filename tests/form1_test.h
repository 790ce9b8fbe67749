// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();

  void layoutMatchesTheDesign_data();
  void layoutMatchesTheDesign();
  void captionsAndSettings();
  void windowIsFixedSizeWithoutMaximize();
  void windowIsCentredOnItsScreen();
  void formHasTheDialogFaceColour();
  void tabOrderAndInitialFocus();
  void accessibleWindowListsItsControlsAsSeen();
  void encodeAndDecodeFillTheResultBox_data();
  void encodeAndDecodeFillTheResultBox();
  void resultKeepsItsLineBreaks();
  void twentyMillionCharactersGoThroughTheBoxes();
  void enterAndEscapePressNothing();
  void malformedBase64DecodesWithoutAnErrorBox();
  // A handler named in a form that the form lacks fails the form's loading, not a click.
  void everyHandlerNamedIsFoundWhenTheFormLoads();
  void handlerFailureIsShownAndTheWindowCarriesOn();
  void qtTextsSpeakTheUserLanguage();
  void errorTextGainsAFullStop_data();
  void errorTextGainsAFullStop();
  void errorCaptionComesFromTheExecutable_data();
  void errorCaptionComesFromTheExecutable();
  void scalesWithTheDevicePixelRatio();
};
