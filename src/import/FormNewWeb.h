#pragma once
// The capture browser: the web view WebBrowser1 with its address box and
// its history and home buttons, the link lists of the company and of the
// contact shown on the company card, and the list List3 of the identities
// found in the pages shown.

#include "import/CaptureIdentites.h"

#include <QLabel>
#include <QWidget>
#include <functional>

class NavigateurCapture;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// A caption used as a link: a click on it (press then release) is its signal.
class LibelleLien : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 Q_SIGNALS:
  void Clic();

 protected:
  void mouseReleaseEvent(QMouseEvent* evenement) override;
};

class FormNewWeb : public QWidget {
  Q_OBJECT

 public:
  explicit FormNewWeb(QWidget* parent = nullptr);

  NavigateurCapture* Navigateur() const { return m_navigateur; }
  // The home page: PageAccueilWeb, "http://" put before an address without
  // scheme; the maker's site when the setting is empty, and a blank page
  // when neither names one.
  static QString PageAccueil();
  // The User-Agent of the window's own navigations (UserAgentCapture).
  static QByteArray AgentCapture();

 public Q_SLOTS:
  // Sends the browser to that address; an extra "User-Agent" header asks for
  // the capture's user agent.
  void Naviguer(const QString& adresse, const QString& entete);
  // Shows the address in its box and sends the browser there, as a link.
  void OuvrirAdresse(const QString& adresse);

 protected:
  void showEvent(QShowEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  bool event(QEvent* evenement) override;

 private:
  void Construire();
  // The card's company and contact names in the two captions.
  void RafraichirLibelles();
  void ChargerLiens();
  void OK_Click();
  void Accueil_Click();
  void ListeLiens_Click(QListWidgetItem* ligne);
  void ListeLiens2_Click(QListWidgetItem* ligne);
  void PageChargee();
  // The page's text and those of its frames of the same site, each with its
  // address; fin gets them once the page has given them.
  void LireTextes(std::function<void(const QList<QStringList>& textes)> fin);
  void AjouterIdentites(const QList<QStringList>& textes);
  void SelectionnerTout_Click();
  void IntegrerTout_Click();
  void ViderListe_Click();
  void List3_DblClick(QListWidgetItem* ligne);
  void ContenuPage_Click();

  QLineEdit* m_adresse = nullptr;
  NavigateurCapture* m_navigateur = nullptr;
  QListWidget* m_liensSociete = nullptr;
  QListWidget* m_liensContact = nullptr;
  QListWidget* m_identites = nullptr;
  QLabel* m_raisonSociale = nullptr;
  QLabel* m_nomContact = nullptr;
  CaptureIdentites::ListeIdentites m_connues;
};

QWidget* NouvelEcranCapture();
