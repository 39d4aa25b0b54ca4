#pragma once
// The program's own message box, which answers AfficherMessage: a French
// text, a question or warning picture chosen by the punctuation of the text,
// up to three push buttons set by a style, and a wait that keeps the other
// windows and timers running.

#include "core/MessageBox.h"
#include "shell/BoutonsMsgBox.h"
#include "shell/DispositionMsgBox.h"
#include "shell/ReponsesMsgBox.h"

#include <QEventLoop>
#include <QWidget>
#include <optional>

class BoutonDNL;
class QLabel;
class QLineEdit;
class QScrollArea;

class FormMsgBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLargeur = 6495;  // twips of the client area

  FormMsgBox();
  ~FormMsgBox() override;

  // The style being shown, which the buttons' handlers read.
  int TypeBoutons = 0;

  // Text (translated for display), style, layout, buttons and pictures.
  void Preparer(const QString& texte, int style);
  // Centres the box on the main window, shows it and brings it to the front.
  void Charger();
  // Waits until the box is unloaded, passing every 50 ms to bring it to the
  // front and back onto the screen; returns its answer.
  int Attendre();
  // Closes the box: its wait ends with the answer given so far.
  void Decharger();

  bool EstChargee() const { return m_chargee; }
  // The caption of Message: the translated text.
  const QString& LibelleMessage() const { return m_libelleMessage; }
  int ReponseMessage() const { return m_reponse; }

  QLabel* Message() const { return m_message; }
  QLabel* Image1() const { return m_image1; }
  QLabel* Image2() const { return m_image2; }
  // The error picture (a style of 16 and more).
  QLabel* Image3() const { return m_image3; }
  QWidget* Line1() const { return m_ligne; }
  BoutonDNL* BoutonDNLOui() const { return m_oui; }
  BoutonDNL* BoutonDNLNo() const { return m_no; }
  BoutonDNL* BoutonDNLCancel() const { return m_cancel; }
  QLineEdit* Text1() const { return m_text1; }
  // The scrolling area of a text taller than the screen allows; nullptr or
  // hidden when the text shows whole.
  QScrollArea* Defilement() const { return m_defilement; }

  // The boxes loaded now, oldest first.
  static QList<FormMsgBox*> Ouvertes();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void BoutonDNLOui_Click();
  void BoutonDNLNo_Click();
  void BoutonDNLCancel_Click();
  void Repondre(std::optional<int> reponse);
  void Passe();
  void Disposer(const DispositionMsgBox& disposition);

  QLabel* m_message;
  QLabel* m_image2;
  QLabel* m_image1;
  QLabel* m_image3;
  QWidget* m_ligne;
  BoutonDNL* m_oui;
  BoutonDNL* m_no;
  BoutonDNL* m_cancel;
  QLineEdit* m_text1;
  // Holds the text when the screen's height cannot show it whole.
  QScrollArea* m_defilement = nullptr;
  QString m_libelleMessage;
  QEventLoop m_boucle;
  bool m_chargee = false;
  // Each box keeps its own answer, so that a box opened during the wait of
  // another one does not answer for it.
  int m_reponse = Reponse::Aucune;
};

class RepondeurFormMsgBox : public Repondeur {
 public:
  int Repondre(const QString& texte, int style) override;
};
