#pragma once
// The settings dialog. Only what the rest of the program calls of it exists
// yet: it opens on a page, whose caption it shows when the page is known;
// the mail account boxes that the SMTP sending reads while the dialog is
// loaded (filled from the main window's fields when it loads, and again after
// each save of the settings), and the log
// box Text1 where a send writes its steps while the box is shown.

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class FormParametres : public QWidget {
  Q_OBJECT
  // The page shown.
  Q_PROPERTY(int Page READ Page)
  // The boxes given the focus through DonnerFocus, in order.
  Q_PROPERTY(QStringList FocusDonnes READ FocusDonnes)

 public:
  explicit FormParametres(QWidget* parent = nullptr);

  int Page() const { return m_page; }
  QStringList FocusDonnes() const { return m_focusDonnes; }
  // Caption of a page; empty for a page not yet built.
  static QString LibellePage(int page);

 public Q_SLOTS:
  void AfficherParam(int page);
  void DonnerFocus(const QString& boite);
  // The boxes show the settings' current values again.
  void RelireParametres();
  // The sending test's log box Text1: whether it is shown (the test shows
  // it, a click hides it)...
  bool JournalVisible() const;
  // ...emptied...
  void ViderJournal();
  // ...while shown, the text and a line end added to it...
  void AjouterAuJournal(const QString& texte);
  // ...or made its whole content.
  void RemplacerJournal(const QString& texte);
  // The mail account as typed in the boxes (CDOAuth, MotDePasseOut,
  // CodeUtilisateurOut, SMTP, PorSMTP, UseSSL) into the main window's
  // fields, not saved: the send that follows tries it.
  void CopierCompte();

 private:
  int m_page = 0;
  QStringList m_focusDonnes;
  QWidget* m_pageIdentite;
  QLabel* m_libelle;
  QWidget* m_pageEmails;
  // The boxes that show a setting of the same name.
  QList<QLineEdit*> m_boitesParametres;
  // Those of the mail account, in the order CopierCompte copies them.
  QList<QLineEdit*> m_boitesCompte;
  QCheckBox* m_ssl;
  QPlainTextEdit* m_journal;
};

void EnregistrerFenetresParametres();
