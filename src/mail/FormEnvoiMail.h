#pragma once
// The e-mail composer "Message": sender, To, Cc, Bcc, subject, an HTML body
// in the editing page, the attachments of the folder PjMail, the e-mail
// templates, the priority switch and the two receipt requests. Openers bring
// it to the front, may prepare it (AfficherRepondre), say whom and what the
// mail is about (Adresser, AdresserContact, Rattacher) and hand it staged
// documents (pjToSend); the user sends it with button 1.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/HoteEditeurHtml.h"
#include "mail/ListePiecesJointes.h"
#include "mail/ListesDestinataires.h"
namespace Orthographe {
class Dictionnaire;
}
class HoteEditeurHtmlWeb;
class QCheckBox;
class QListView;
class QStringListModel;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QPropertyAnimation;

class FormEnvoiMail : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool HautePriorite READ HautePriorite)

 public:
  // hote: the editing page; by default the program's page in a web view.
  explicit FormEnvoiMail(std::unique_ptr<HoteEditeurHtml> hote = nullptr, QWidget* parent = nullptr);
  ~FormEnvoiMail() override;

  bool HautePriorite() const { return m_hautePriorite; }
  bool EnvoiEnCours() const { return m_envoiEnCours; }
  HoteEditeurHtml& Hote() { return *m_hote; }
  ListePiecesJointes* File1() const { return m_file1; }
  QFrame* Frame4() const { return m_frame4; }
  // The message view, made on first use (a second web view is heavy).
  QWidget* VueMessage() const { return m_vueMessage; }
  // Its page, once an opener or the reply named one.
  HoteEditeurHtmlWeb* HoteVueMessage() const;
  // The completion and To list, and the Cc/Bcc list with its ticks.
  QListView* List1() const { return m_list1; }
  QStringListModel* LignesList1() const { return m_lignesList1; }
  QListWidget* List2() const { return m_list2; }
  int BoutonSurvole() const { return m_boutonSurvole; }
  // The content of the message view (its page's ChargerContenu()); nothing
  // when the page does not offer it.
  std::optional<QString> LireContenuApercu();
  // The editor's HTML; empty when the page does not answer.
  QString LireHtmlEditeur();

  // The file dialog of the attachments: the composer, the starting folder;
  // the files chosen (none when cancelled). Tests replace it.
  using ChoixFichiers = std::function<QStringList(QWidget* parent, const QString& depart)>;
  static void DefinirChoixFichiers(ChoixFichiers choix);
  // The image dialog (the file chosen, empty when cancelled) and the colour
  // dialog (the colour value, red in the lowest byte; 0 when cancelled).
  using ChoixImage = std::function<QString(QWidget* parent)>;
  static void DefinirChoixImage(ChoixImage choix);
  using ChoixCouleur = std::function<int(QWidget* parent)>;
  static void DefinirChoixCouleur(ChoixCouleur choix);

 public Q_SLOTS:
  void AfficherRepondre();
  // A received mail shown for an answer: its page in the message view, its
  // sender in the From box and its subject.
  void MontrerMailRecu(const QString& page, const QString& emetteur, const QString& sujet);
  // Shows that page in the message view; false, the view as it was, when the
  // page cannot be written.
  bool MontrerMessage(const QString& html);
  // Puts the keyboard focus in the subject box.
  void FocaliserSujet();
  void SetEditorHtml(const QString& html);
  void ImageBouton_Click(int index);
  void InitListe();
  void AfficherModele(const QString& nom);
  void Repondre_Click();
  void ListeModeles_Click(int ligne);
  void pjToSend();
  // Whom the mail goes to: its company, its contact ("" leaves the box as
  // it is) and the To box.
  void Adresser(const QString& numSoc, const QString& numContact, const QString& destinataire);
  // The company card's mail to its contact: the To box, the focus on the
  // subject, the contact's name, then the company.
  void AdresserContact(const QString& numSoc, const QString& nomContact, const QString& destinataire);
  // What the mail is about: its contact ("" leaves the box as it is), then
  // its company.
  void Rattacher(const QString& numSoc, const QString& numContact);
  void Destinataire_Change();
  void Copie_Change();
  void CopieI_Change();
  void Image1_Click(int index);
  void List1_Click(int ligne);
  void List2_ItemCheck(int ligne);
  void MEF_Click(int index);
  void MEF_MouseMove(int index);
  void ImageBouton_MouseMove(int index);
  void Copier_Click();
  void Coller_Click();
  void imgInsImage_Click();
  void imgInsImageUrl_Click();
  void AjouterPJ_Click();
  void UtiliserMailSoc_Click();
  void File1_OLEDragDrop(const QMimeData* donnees);
  void File1_DblClick();
  void File1_KeyUp(int touche);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void Construire();
  void Form_Load();
  void PlacerSurPrincipale();
  void Form_Resize();
  void PlacerMiseEnForme();
  void ChargerImagesBoutons();
  void BasculerPriorite();
  void EnvoyerMailSaisi();
  void ApresEnvoi(const QStringList& piecesJointes);
  void FinEnvoi();
  void PrendreSocieteAffichee();
  // What the composer shows of the settings: the company address switch,
  // and the sender while it is still the one the settings gave.
  void AppliquerParametres();
  static QString EmetteurDesParametres();
  void RevenirAuxValeursDeChargement();
  void DevoilerPiecesJointes();
  void PageChargee();
  QString Texte(const QLineEdit* boite) const;
  void ConstruireListes();
  void ConstruireMiseEnForme();
  void InsererSignature();
  void VerifierOrthographe();
  void ChangementCopie(QLineEdit* champ, int seuil);
  void RemplirList1(const QStringList& lignes, QLineEdit* champ);
  void MasquerList1();
  QLineEdit* Boite(ListesDestinataires::Champ champ) const;
  void MontrerImageBouton(int index, bool survole);
  bool eventFilter(QObject* objet, QEvent* evenement) override;

  std::unique_ptr<HoteEditeurHtml> m_hote;
  QWidget* m_ckEditor = nullptr;
  QWidget* m_vueMessage = nullptr;
  QFrame* m_frame4 = nullptr;
  QFrame* m_frame1 = nullptr;
  QFrame* m_frame2 = nullptr;
  QFrame* m_shapeListe = nullptr;
  QFrame* m_shapeCentral = nullptr;
  QLineEdit* m_emetteur = nullptr;
  QLineEdit* m_destinataire = nullptr;
  QLineEdit* m_copie = nullptr;
  QLineEdit* m_copieI = nullptr;
  QLineEdit* m_sujet = nullptr;
  QLineEdit* m_numSoc = nullptr;
  QLineEdit* m_numContact = nullptr;
  // Set while the contact box holds the company screen's contact rather
  // than one the opener named.
  bool m_contactDeLaCarte = false;
  QLineEdit* m_text1 = nullptr;
  QLabel* m_utiliserMailSoc = nullptr;
  QListWidget* m_listeModeles = nullptr;
  ListePiecesJointes* m_file1 = nullptr;
  QLabel* m_boutons[6] = {};
  QCheckBox* m_accuseReception = nullptr;
  QCheckBox* m_avisLecture = nullptr;
  QListView* m_list1 = nullptr;
  QStringListModel* m_lignesList1 = nullptr;
  QListWidget* m_list2 = nullptr;
  QLabel* m_image1[3] = {};  // beside To, Cc, Bcc (indexes 0, 7, 1)
  QFrame* m_cadreBleu1 = nullptr;
  QFrame* m_shape6 = nullptr;
  QWidget* m_cadreBleu2 = nullptr;
  std::vector<std::pair<int, QWidget*>> m_mef;
  ListesDestinataires::EtatCoches m_coches;
  ListesDestinataires::Champ m_champList1 = ListesDestinataires::Champ::Destinataire;
  ListesDestinataires::Champ m_champList2 = ListesDestinataires::Champ::Aucun;
  bool m_tousCocheCopie = false;
  bool m_tousCocheCopieI = false;
  int m_boutonSurvole = -1;
  std::unique_ptr<Orthographe::Dictionnaire> m_dictionnaire;
  QPointer<QPropertyAnimation> m_glissement;
  QString m_htmlEnAttente;
  bool m_htmlAttendu = false;
  QString m_dernierDossier;
  bool m_hautePriorite = false;
  bool m_envoiEnCours = false;
  bool m_cacheParProgramme = false;
  // The sender the settings gave when it was last set from them.
  QString m_emetteurDesParametres;
};
