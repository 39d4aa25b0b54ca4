#pragma once
// The editor of one financial document: boxes named like the columns of
// Finance, the nine article lines with their computed amounts, the pick
// lists, and the button "Valider". The logic lives in DocumentFinance,
// CalculTotaux and SaisieFinance; this window binds it to its boxes.

#include "platform/traitementtexte/DocumentTx.h"
#include "sales/EtatFinance.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

class FormDetailFinance : public QWidget {
  Q_OBJECT
  // Texts written into the boxes by the computation since the window opened
  // (a tick that changes nothing writes none).
  Q_PROPERTY(int EcrituresEcran READ EcrituresEcran)

 public:
  explicit FormDetailFinance(QWidget* parent = nullptr);
  ~FormDetailFinance() override;
  int EcrituresEcran() const { return m_ecrituresEcran; }
  // The contacts of the mailing menu "Envoyer au format PDF à ...".
  const QList<qint64>& NumerosContacts() const { return m_numerosContacts; }
  QMenu* MenuEnvoyerPDF() const { return m_menuPdf; }
  // The actions menu of Image4.
  QMenu* MenuFacture() const { return m_menuFacture; }
  QLineEdit* Boite(const QString& nom) const { return m_boites.value(nom); }
  // The word-processor document the output actions prepare.
  DocumentTx& MyTX() { return m_myTx; }
  // The user changed a field since the document was loaded or saved.
  bool Modifie() const { return m_modifie; }
  // The address of the mailing entry last chosen.
  QString AdresseChoisie() const { return m_adresseChoisie; }

 public Q_SLOTS:
  // Loads the document of that number, as writing Num does.
  void OuvrirDocument(const QString& num);
  // The company the document is for: its number, name and address lines.
  void PrendreSociete(const QString& numSoc, const QString& raisonSociale, const QString& detail);
  // A new document for that company (its name and address lines), written
  // by the user logged in, dated today.
  void NouveauDocument(const QString& raisonSociale, const QString& detail);
  // A document of that type; for the company given when its number is a
  // company's (above 0), its number and name, else the company left as is.
  void PreparerDocument(const QString& type, const QString& numSoc, const QString& raisonSociale);
  // The company's name alone, as a user types it in the box Soc.
  void NommerSociete(const QString& raisonSociale);
  void CalculerTotaux();
  void Valider_Click();
  // The actions button and the entries of its menu that change documents.
  void Image4_Click();
  void MenuCreerFacture_Click();
  void MenuCreerAvoir_Click();
  void MenuAnnulerElement_Click();
  void MenuSupprimerFinance_Click();
  // Output of the document shown: the template merged into MyTX, its
  // preview, the direct print with its journal entry, the PDF through the
  // generator, the PDF by e-mail to a contact, and the period print.
  // The document merged into the word processor; false, after the question
  // that offers to make one, when no template suits the document.
  bool PreparerDocument();
  bool EnregistrerPdf(const QString& fichier);
  void MenuImprimerElement_Click();
  void Imprimer_Click();
  void MenuConvertirPDF_Click();
  void MenuEnvoiItemPDF_Click(int index);
  void ImgSendByMail_Click();
  void MenuImprimerToutesFactures_Click();

 protected:
  // A click on the window itself closes the pick lists.
  void mousePressEvent(QMouseEvent* evenement) override;

 private:
  QLineEdit* NouvelleBoite(const QString& nom, int largeur = 1200);
  QListWidget* NouvelleListe(const QString& nom, const QStringList& items);
  void ConstruireLignes(class QGridLayout* grille);
  EtatFinance Lire() const;
  EtatFinance LireCalcule();
  void Appliquer(const EtatFinance& etat, bool compter);
  void Num_Change();
  void ConstruireMenuPdf();
  void ConstruireMenuFacture();
  void PreparerMenuFacture();
  void ProposerAvoir();
  // Shows the fields after a save; closes the window when it may.
  void Terminer(const EtatFinance& etat, const QString& numAvant, bool fermer);
  void Soc_KeyUp();
  void Article_KeyUp(int ligne);
  void BasculerListe(QListWidget* liste);
  // Saves the shown document without closing; false when the save was
  // refused (the user was told).
  bool EnregistrerSansFermer();
  // The name of the document's copy; nullopt (after the message) for an
  // invoice without number.
  std::optional<QString> NomFichier();

  QHash<QString, QLineEdit*> m_boites;
  QListWidget* m_listeArticles = nullptr;
  QListWidget* m_listeSoc = nullptr;
  QListWidget* m_listeTypeDoc = nullptr;
  QListWidget* m_listeDevises = nullptr;
  QListWidget* m_listeModes = nullptr;
  QToolButton* m_boutonListe = nullptr;
  // Watches the whole program's focus: cut before the boxes it reads go.
  QMetaObject::Connection m_suiviFocus;
  QMenu* m_menuPdf = nullptr;
  QMenu* m_menuFacture = nullptr;
  QToolButton* m_image4 = nullptr;
  QTimer* m_minuterie = nullptr;
  QStringList m_historique;
  QList<qint64> m_numerosContacts;
  int m_ligneListe = 1;
  int m_ecrituresEcran = 0;
  bool m_chargement = false;
  bool m_modifie = false;
  DocumentTx m_myTx;
  QString m_adresseChoisie;
};
