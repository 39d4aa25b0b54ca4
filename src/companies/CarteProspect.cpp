// The card of the company screen: the company's boxes, its contact cards and
// the card's commands.

#include "mail/NomsMail.h"
#include "companies/CarteSociete.h"
#include "companies/CommandesListe.h"
#include "companies/FicheSociete.h"
#include "companies/FormContact.h"
#include "companies/FormProspect.h"
#include "companies/MenusCarte.h"
#include "companies/NomsSocietes.h"
#include "companies/OuverturesWeb.h"
#include "core/BoitesEcrans.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Impressions.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "import/NomsImport.h"
#include "platform/Twips.h"
#include "templates/NomsModeles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <optional>

namespace {

const QString kRefusConsultation = QStringLiteral("Vous ne pouvez pas consulter cette société");
// "Enregistrer" on the card of no company saves nothing, and says so.
const QString kCarteVide = QStringLiteral(
    "Rien n'a été enregistré : la fiche n'affiche aucune société. Choisissez une société dans la liste pour la "
    "modifier.");
const QString kRefusDroits = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");
const QString kChoisirSociete = QStringLiteral("Veuillez d'abord sélectionner une société");
const QString kEchecEnregistrement = QStringLiteral("La fiche de la société n'a pas pu être enregistrée : ");

// Places a pick list under its box whenever it is shown.
class PlaceurListe : public QObject {
 public:
  // The placer is a child of its list and goes with it, so m_liste stays valid as long as the
  // filter exists. The box has another owner and may go first, hence the QPointer and its test.
  PlaceurListe(QListWidget* liste, QWidget* boite) : QObject(liste), m_liste(liste), m_boite(boite) {
    liste->installEventFilter(this);
  }
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (objet == m_liste && evenement->type() == QEvent::Show && m_boite) {
      QWidget* ecran = m_liste->parentWidget();
      // The box's lower left corner in the coordinates of the list's parent, which setGeometry
      // expects. mapTo requires that parent to be an ancestor of the box.
      const QPoint bas = m_boite->mapTo(ecran, QPoint(0, m_boite->height()));
      // At least 180 pixels wide: a box of 120 gets a list of 180, a box of 250 a list of 250.
      m_liste->setGeometry(bas.x(), bas.y(), qMax(m_boite->width(), 180), 160);
      // The list shares its parent with other widgets, which could otherwise cover it.
      m_liste->raise();
    }
    // The event is only observed: returning true would keep it from the list itself.
    return false;
  }

 private:
  QListWidget* m_liste;
  QPointer<QWidget> m_boite;
};

// The map grid: a département number or a country code, then the column
// and row of its cell on the map.
const char* const kGrilleCarte[] = {
    "01;12;10", "02;10;5", "03;10;10", "04;13;13", "05;13;12", "06;14;13", "07;11;12", "08;11;5", "09;8;15",
    "10;11;7", "11;9;15", "12;9;13", "13;12;14", "14;7;6", "15;9;12", "16;7;11", "17;6;11", "18;9;9", "19;8;12",
    "21;11;8", "22;4;7", "23;9;10", "24;7;12", "26;12;12", "27;8;6", "28;8;7", "29;3;7", "30;11;13", "31;8;14",
    "33;6;12", "34;10;14", "35;5;7", "36;8;9", "37;7;8", "38;10;12", "39;12;9", "40;6;13", "41;8;8", "42;11;11",
    "43;10;12", "44;5;8", "45;9;8", "46;8;12", "47;7;13", "48;10;12", "49;6;8", "50;6;6", "51;11;6", "52;12;7",
    "53;6;7", "54;12;6", "55;12;6", "56;4;8", "57;13;6", "58;10;9", "59;9;4", "60;9;6", "61;7;7", "62;9;4",
    "63;10;11", "64;6;14", "65;7;14", "66;9;15", "67;14;6", "68;14;7", "69;11;11", "70;12;8", "71;11;9",
    "72;7;7", "73;13;11", "74;13;10", "75;9;7", "76;8;5", "77;9;7", "78;9;7", "79;6;9", "80;9;5", "81;9;13",
    "82;8;13", "83;13;14", "84;12;13", "85;5;9", "86;7;9", "87;8;11", "88;13;7", "89;10;8", "90;13;8", "91;9;7",
    "92;9;7", "93;9;7", "94;9;7", "95;9;6", "1G;5;2", "1E;3;16", "1S;14;10", "1B;12;3", "1R;20;12", "1A;16;3",
    "1I;18;16", "CH;14;10", "BE;11;4", "WS;7;2", "SW;7;2", "LU;13;6"
};

// The list starts hidden and belongs to the screen. Its object name is how findChild reaches it
// later, so a renamed list must be renamed there too.
QListWidget* ListeDeChoix(const QString& nom, QWidget* ecran) {
  auto* liste = new QListWidget(ecran);
  liste->setObjectName(nom);
  liste->setVisible(false);
  return liste;
}

}  // namespace

// The card must exist before the other steps, which all work on m_carte or hang signals on it.
void FormProspect::InitCarte() {
  m_carte = new CarteSociete(m_num, m_categorie, this);
  MenusCarte::Construire(*this);
  NommerChampsLibres();
  PreparerListesDeChoix();
  RelierCarte();
}

// The captions of the free fields, as the settings name them.
void FormProspect::NommerChampsLibres() {
  for (int i = 0; i < 6; ++i) {
    // The settings are LibelleFree0 to LibelleFree5; an empty one leaves the caption the card
    // already has.
    const QString libelle = Principale::Texte(QStringLiteral("LibelleFree") + QString::number(i));
    if (!libelle.isEmpty()) m_carte->LabelFree(i)->setText(libelle);
  }
}

// The pick lists of the card's boxes: placed under their box, each choice
// written into it.
void FormProspect::PreparerListesDeChoix() {
  // A list and the card column its choice is written into.
  struct Choix {
    QListWidget* liste;
    const char* colonne;
  };
  const QList<Choix> listes{
      {m_listeCategories, "Categorie"},
      {ListeDeChoix(QStringLiteral("ListeUtilisateurs"), this), "NomContact"},
      {ListeDeChoix(QStringLiteral("ListeStatutsJuridiques"), this), "StatutJuridique"},
      {ListeDeChoix(QStringLiteral("ListeUtil"), this), "Proprietaire"},
      {ListeDeChoix(QStringLiteral("ListeActivites"), this), "Free1"},
  };
  for (const Choix& choix : listes) {
    const QString colonne = QString::fromLatin1(choix.colonne);
    QWidget* boite = m_carte->Boite(colonne);
    // Without a box for the column the list is not placed, but its choices are still handed to the
    // card.
    if (boite) new PlaceurListe(choix.liste, boite);
    QListWidget* liste = choix.liste;
    // The list and the column are captured by value, because choix and the table it belongs to are
    // gone once this method returns. With the screen as context, the connection ends with it.
    connect(liste, &QListWidget::itemClicked, this, [this, liste, colonne](QListWidgetItem* entree) {
      liste->setVisible(false);
      if (colonne.isEmpty() || !entree) return;
      m_carte->DefinirTexte(colonne, entree->text());
      // The contact entries are filled by AfficherCartesContact, with the contact's number under
      // UserRole and the email under UserRole + 1. The choice therefore sets up to three things:
      // the name, the email and the contact number. A contact without email leaves the Email box
      // as it was.
      if (colonne == u"NomContact") {
        const QString email = entree->data(Qt::UserRole + 1).toString();
        if (!email.isEmpty()) m_carte->DefinirTexte(QStringLiteral("Email"), email);
        m_carte->NumContact()->setText(entree->data(Qt::UserRole).toString());
      }
      // Set here whatever the card itself signals, so that a picked value is saved like a typed
      // one.
      m_carteModifiee = true;
    });
  }
  // The grid stays out of the table above: it has no box to be placed under and no click handler,
  // and holds the cells as plain text.
  QListWidget* grille = ListeDeChoix(QStringLiteral("Dept"), this);
  for (const char* zone : kGrilleCarte) grille->addItem(QString::fromLatin1(zone));
  // Found by name because the table above created it without a variable of its own.
  findChild<QListWidget*>(QStringLiteral("ListeStatutsJuridiques"))
      ->addItems({"SA", "SAS", "SASU", "SARL", "EURL", "EI", "SNC", "SCI", "SCOP", "Association", "Auto-entrepreneur",
                  "Profession libérale", "Administration"});
}

// What the card's buttons and boxes ask of the screen.
void FormProspect::RelierCarte() {
  // Any change the card reports marks it as unsaved; EnregistrerCarte, GarderCeQuiEstTape and
  // closeEvent rely on this flag.
  connect(m_carte, &CarteSociete::Modifiee, this, [this] { m_carteModifiee = true; });
  connect(m_carte, &CarteSociete::Enregistrer, this, &FormProspect::Valider_Click);
  connect(m_carte, &CarteSociete::Nouveau, this, &FormProspect::NouveauProspect_Click);
  connect(m_carte, &CarteSociete::ListeDeroulante, this,
          [this](int index) { CommandesListe::ImageListeDeroulante_Click(*this, index); });
  connect(m_carte, &CarteSociete::ContactChoisi, this, [this](int index) {
    // value() gives a default contact for an index outside the list, where at() needs a valid one.
    m_carte->NumContact()->setText(QString::number(m_carte->Contacts().value(index).num));
  });
  connect(m_carte, &CarteSociete::ContactOuvert, this, [this](int index) {
    // The index comes with the signal, so it is checked against the current contacts before at()
    // is used.
    if (index < 0 || index >= m_carte->Contacts().size()) return;
    FormContact::Ouvrir(Num(), QString::number(m_carte->Contacts().at(index).num));
  });
  connect(m_carte, &CarteSociete::NouveauContact, this, [this] {
    // A contact hangs on a company's number, so a company must be shown first; the user's right is
    // checked after that.
    if (Num().toLongLong() <= 0) {
      AfficherMessage(kChoisirSociete, 0);
      return;
    }
    if (!Habilitation(Droit::CreationContacts)) {
      AfficherMessage(kRefusDroits, 0);
      return;
    }
    FormContact::Ouvrir(Num(), QString());
  });
  connect(m_carte, &CarteSociete::AppelerContact, this, [this] {
    const int index = m_carte->CarteChoisie();
    if (index < 0) return;
    const ContactCarte& contact = m_carte->Contacts().at(index);
    FormContact::OuvrirAppel(contact.NomAffiche(), contact.telephone, contact.mobile);
  });
  connect(m_carte, &CarteSociete::OuvrirPlan, this, [this] {
    OuverturesWeb::Ouvrir(OuverturesWeb::AdressePlan(m_carte->Texte(QStringLiteral("Adresse1")),
                                                     m_carte->Texte(QStringLiteral("CP")),
                                                     m_carte->Texte(QStringLiteral("Ville"))));
  });
  connect(m_carte, &CarteSociete::Organigramme, this, [this] {
    if (Num().toLongLong() <= 0) {
      AfficherMessage(kChoisirSociete, 0);
      return;
    }
    m_carte->NumContact()->setText(QStringLiteral("-1"));
    QWidget* generateur = Fenetres::AuPremierPlan(NomsModeles::FormGenerDoc::Nom);
    if (!generateur) return;
    BoitesEcrans::Ecrire(generateur, NomsModeles::FormGenerDoc::NumSoc, Num());
    BoitesEcrans::Ecrire(generateur, NomsModeles::FormGenerDoc::NomModeleChoisi, QStringLiteral("Organigramme"));
    Fenetres::Appeler(NomsModeles::FormGenerDoc::Nom, NomsModeles::FormGenerDoc::RendreModele, false);
  });
  connect(m_carte, &CarteSociete::OuvrirSite, this, [this] {
    QString site = m_carte->Texte(QStringLiteral("SiteWeb")).trimmed();
    if (site.isEmpty()) return;
    if (!site.contains(QStringLiteral("://"))) site.prepend(QStringLiteral("http://"));
    OuverturesWeb::Ouvrir(site);
  });
  connect(m_carte, &CarteSociete::OuvrirLien, this, [this](const QString& lien) {
    const int choisi = m_carte->CarteChoisie();
    // With no card chosen the first contact is used, and with no contacts at all value(0) gives a
    // default one, so this needs no test of its own.
    const ContactCarte contact = m_carte->Contacts().value(choisi < 0 ? 0 : choisi);
    QHash<QString, QString> valeurs{{QStringLiteral("nom"), contact.nom}, {QStringLiteral("prenom"), contact.prenom}};
    for (const char* colonne : {"RaisonSociale", "Adresse1", "Adresse2", "CP", "Ville", "SiteWeb", "IP"})
      valeurs.insert(QString::fromLatin1(colonne).toLower(), m_carte->Texte(QString::fromLatin1(colonne)));
    OuverturesWeb::Ouvrir(OuverturesWeb::RemplacerMotsCles(lien, valeurs));
  });
}

// Shows a company in a fixed order: save what was typed, fill the card, load what surrounds it,
// then open the menu if a right click asked for it. A step that fails ends the sequence, so the
// later ones can count on a company being shown.
void FormProspect::AfficherItem(int num) {
  m_toutCharger = false;
  if (Fenetres::FormChargee(NomsMail::FormAppelTel::Nom)) Fenetres::Appeler(NomsMail::FormAppelTel::Nom, NomsMail::FormAppelTel::Ok_Click);

  const qint64 montree = Num().toLongLong();
  // A right click on the company already shown only opens its menu: nothing is saved or reloaded,
  // and unsaved typing stays in the boxes.
  if (m_clicDroit && num > 0 && num == montree) {
    PoserMenuProspect();
    return;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Must come before MontrerSociete, which overwrites the boxes and clears the modified flag.
  if (!GarderCeQuiEstTape(*base, montree)) return;
  if (!MontrerSociete(*base, num)) return;
  AfficherAutourDeLaCarte(*base);
  PoserMenuProspect();
}

// While ClicDroit is set, pops the company menu up at the pointer, its
// entries enabled by what the card and its contacts hold.
void FormProspect::PoserMenuProspect() {
  // Reads the flag and clears it in one step, so one right click opens one menu.
  if (!std::exchange(m_clicDroit, false)) return;
  const bool plusieurs = !m_selectionMultiple.trimmed().isEmpty();
  bool emailContact = false, telephoneContact = false;
  // One contact with an email, or with a telephone or mobile, is enough to enable the matching
  // entry even when the company's own box is empty.
  for (const ContactCarte& contact : m_carte->Contacts()) {
    emailContact = emailContact || !contact.email.isEmpty();
    telephoneContact = telephoneContact || !contact.telephone.isEmpty() || !contact.mobile.isEmpty();
  }
  const QHash<QString, bool> actifs{
      {QStringLiteral("MenuProspectMail"), !m_carte->Texte(QStringLiteral("Email")).isEmpty() || emailContact},
      {QStringLiteral("MenuProspectTel"), !m_carte->Texte(QStringLiteral("Telephone")).isEmpty() || telephoneContact},
      {QStringLiteral("MenuContactFAX"), !m_carte->Texte(QStringLiteral("Fax")).isEmpty()},
      {QStringLiteral("MenuContactCourrier"), !m_carte->Texte(QStringLiteral("Adresse1")).isEmpty() ||
                                                  !m_carte->Texte(QStringLiteral("CP")).isEmpty()},
  };
  for (QAction* entree : m_menuProspect->actions()) {
    const auto actif = actifs.constFind(entree->objectName());
    // Entries whose object name is not in the table keep their state. With several companies
    // selected the listed entries are all enabled, since the card describes only one of them.
    if (actif != actifs.cend()) entree->setEnabled(plusieurs || actif.value());
  }
  m_menuProspect->popup(QCursor::pos());
}

// What the user typed on the card is kept before anything else is shown;
// false when it cannot be saved: the card stays as it is for the user to mend.
bool FormProspect::GarderCeQuiEstTape(Base& base, qint64 montree) {
  // AvantDAfficher decides from the modified flag and the number shown; this method carries the
  // decision out. On both refusals the pending right click is dropped too, so that a later display
  // does not open a menu nobody asked for.
  QString erreur;
  switch (FicheSociete::AvantDAfficher(base, m_carteModifiee, montree, &erreur)) {
    case FicheSociete::Avant::Garder:
      AfficherMessage(kEchecEnregistrement + erreur, 0);
      m_clicDroit = false;
      return false;
    case FicheSociete::Avant::Oublier:
      m_carteModifiee = false;
      break;
    case FicheSociete::Avant::Enregistrer:
      EnregistrerCarte();
      // EnregistrerCarte returns nothing: a flag still set after the call is the sign that the
      // card was not saved.
      if (m_carteModifiee) {
        m_clicDroit = false;
        return false;
      }
      break;
    case FicheSociete::Avant::Rien:
      break;
  }
  return true;
}

// Fills the card with the company, when it exists and the user may consult
// it; an unknown one empties the card and rebuilds the tree. False when the
// card shows no company.
bool FormProspect::MontrerSociete(Base& base, int num) {
  Enregistrements ligne;
  if (num > 0) ligne = base.OuvrirEnregistrements(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
  // The recordset is opened only for a positive number, so the number is tested first and EstFin
  // is asked only of an opened one.
  if (num <= 0 || ligne.EstFin()) {
    // Closed before the tree is rebuilt, so that this query is not left open during InitListe.
    ligne.Fermer();
    m_clicDroit = false;
    m_carte->Vider();
    m_num->clear();
    m_carteModifiee = false;
    // The cache goes before InitListe: a saved tree could still list the company that was not
    // found.
    Fichiers::ViderCache();
    InitListe();
    return false;
  }
  // A refusal leaves the boxes and m_num as they were: the card goes on showing the previous
  // company, and the caller loads nothing around it.
  if (!FicheSociete::PeutConsulter(ligne.Texte(QStringLiteral("Proprietaire")), ligne.Texte(QStringLiteral("Categorie")))) {
    ligne.Fermer();
    m_clicDroit = false;
    AfficherMessage(kRefusConsultation, 0);
    return false;
  }

  m_carte->Remplir(ligne);
  m_num->setText(QString::number(num));
  // Read while the recordset is still open; it is closed on the next line.
  m_carte->NumContact()->setText(ligne.Texte(QStringLiteral("NumContact")));
  ligne.Fermer();
  // Cleared after the filling, so that a change signalled by it does not pass for the user's
  // typing.
  m_carteModifiee = false;
  if (m_clicEnCours) LaisserPasser();
  return true;
}

// The contact cards, the links, the follow-up and the finance of the company
// shown.
void FormProspect::AfficherAutourDeLaCarte(Base& base) {
  // Forgets the position shown. If it were already 0, the call below would return at once and
  // leave the previous company's contacts in place.
  m_positionCartes = -1;
  AfficherCartesContact(0);
  m_carte->AfficherLiens(FicheSociete::LiensInternet(base));
  if (Fenetres::FormChargee(NomsSocietes::FormContact::Nom)) m_clicEnCours = false;

  // The finance panel first: the follow-up load then brings the process
  // panel forward when a process task of the company is still to be run.
  MenusCarte::AppelerSiPresente(this, "BoutonFinance_Click");
  InitSuivi();
}

void FormProspect::AfficherCartesContact(int position) {
  // The position only decides whether to load again: the query reads all the contacts of the
  // company whatever its value. A caller who needs fresh contacts resets m_positionCartes first.
  if (position == m_positionCartes) return;
  m_positionCartes = position;
  QList<ContactCarte> contacts;
  const qint64 num = Num().toLongLong();
  // With no company, or no database, contacts stays empty, and the lines below then empty both the
  // pick list and the cards.
  if (num > 0) {
    if (std::shared_ptr<Base> base = OuvrirBase()) {
      Enregistrements lignes = base->OuvrirEnregistrements(
          QStringLiteral("SELECT Num, Titre, Nom, Prenom, Fonction, Service, Email, Telephone, Mobile FROM Contacts "
                         "WHERE NumSoc = ? ORDER BY Num"),
          {num});
      for (; !lignes.EstFin(); lignes.Suivant()) contacts << ContactCarte::Lire(lignes);
    }
  }
  auto* liste = findChild<QListWidget*>(QStringLiteral("ListeUtilisateurs"));
  liste->clear();
  for (const ContactCarte& contact : std::as_const(contacts)) {
    // An item built with its list as parent adds itself to it and belongs to it, which is why
    // clear() above is enough to delete the old ones.
    auto* entree = new QListWidgetItem(contact.NomAffiche(), liste);
    entree->setData(Qt::UserRole, QString::number(contact.num));
    entree->setData(Qt::UserRole + 1, contact.email);
    if (!contact.email.isEmpty()) entree->setToolTip(contact.email);
  }
  m_carte->AfficherContacts(contacts);
}

// Reads the contacts of the same company again: without the reset, position 0 would count as
// already shown.
void FormProspect::ReafficherContacts() {
  m_positionCartes = -1;
  AfficherCartesContact(0);
}

// Saves the boxes that changed. The outcome is read from m_carteModifiee: cleared when the save
// succeeded or no company is shown, left as it was when the database did not open or refused the
// values.
void FormProspect::EnregistrerCarte() {
  const qint64 num = Num().toLongLong();
  if (num <= 0) {
    m_carteModifiee = false;
    return;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  QList<FicheSociete::Modification> modifications;
  // Each change carries its box's label beside the column name and the text.
  for (const auto& [colonne, texte] : m_carte->Modifications()) modifications.append({colonne, texte, m_carte->Libelle(colonne)});
  const FicheSociete::Resultat resultat = FicheSociete::Enregistrer(*base, num, modifications);
  // The typed text stays in the boxes and the flag stays set; when the result names a column, the
  // cursor goes to its box for the user to correct it.
  if (!resultat.ok) {
    AfficherMessage(resultat.message, 0);
    if (!resultat.colonne.isEmpty())
      if (QWidget* boite = m_carte->Boite(resultat.colonne)) boite->setFocus();
    return;
  }
  m_carte->Confirmer();
  m_carteModifiee = false;
  // The saved trees may hold the old values, so they are deleted, but only when something was
  // really written: a save without changes keeps the fast display.
  if (!modifications.isEmpty()) Fichiers::ViderCache();
}

void FormProspect::Valider_Click() {
  // Taken before InitListe, so that the same company can be shown again whatever rebuilding the
  // tree does to the selection.
  const int num = Num().toInt();
  if (num <= 0) {
    AfficherMessage(kCarteVide, 0);
    return;
  }
  // Raised even when nothing was typed, so that the test after the save means something: had the
  // flag been false, a failed save would look like a successful one.
  m_carteModifiee = true;
  EnregistrerCarte();
  if (m_carteModifiee) return;
  InitListe();
  // Shows the company again from the database, so the card displays what was stored. The flag is
  // clear by now, so there is no typing left to save.
  AfficherItem(num);
}

void FormProspect::NouveauProspect_Click() {
  if (!Habilitation(Droit::CreationContacts)) {
    AfficherMessage(kRefusDroits, 0);
    return;
  }
  // A new company is not typed on this card: the command brings up the import assistant's window
  // and leaves the card shown as it is.
  Fenetres::AuPremierPlan(NomsImport::FormAssistImportSoc::Nom);
}

void FormProspect::MenuModifier_Click() {
  if (Num().toLongLong() <= 0) return;
  auto* nom = qobject_cast<QLineEdit*>(m_carte->Boite(QStringLiteral("RaisonSociale")));
  m_carte->setVisible(true);
  nom->setFocus();
  // The whole name is selected, so that the first key typed replaces it.
  nom->selectAll();
}

void FormProspect::MenuImprimerProspect_Click() {
  const int num = Num().toInt();
  if (num <= 0) {
    AfficherMessage(kChoisirSociete, 0);
    return;
  }
  // The printing gets only the company's number and sees nothing of the boxes, so what was typed
  // has to be saved before it starts.
  if (m_carteModifiee) EnregistrerCarte();
  Impressions::DossierSociete(num);
}

void FormProspect::closeEvent(QCloseEvent* evenement) {
  // The last chance to keep what was typed; an unmodified card causes no write on closing.
  if (m_carteModifiee) EnregistrerCarte();
  QWidget::closeEvent(evenement);
}

void FormProspect::FermerBoutons() {
  QFrame* cadre = m_carte->FrameBoutons();
  // A frame at or above the top edge is already put away, so a second call changes nothing.
  if (cadre->y() <= 0) return;
  // The frame is moved above the visible area rather than hidden, which is what the test above
  // recognises. At 15 twips a pixel, -2000 twips is about -133 pixels.
  cadre->move(cadre->x(), Twips::VersPixels(-2000));
  // The size of a contact card once the buttons are put away: at 15 twips a pixel, 252 by 115
  // pixels.
  const QSize taille(Twips::VersPixels(3780), Twips::VersPixels(1725));
  // findChildren looks at every depth and returns other frames as well, so the cards are told
  // apart by the start of their object name.
  for (QFrame* carte : m_carte->findChildren<QFrame*>()) {
    if (carte->objectName().startsWith(u"ImageVCard")) carte->setFixedSize(taille);
  }
}
