/*
 * Builds the filter screen in code, turns its boxes into a condition through FiltreSocietes and
 * hands that to the company list or the campaign screen. Construction lays out the widgets, then
 * loads lists and the criteria remembered from the last successful apply. Applying takes a
 * snapshot of the boxes, runs the build through the calculation widget, then sets
 * Principale::Filtre before the target screen reloads, because the filter travels through that
 * shared variable. A hidden box holding "0" or "1" decides which screen is fed. Saving a filter
 * applies it first and stores the condition that this left behind.
 */
#include "reporting/FormFiltre.h"

#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "reporting/CalculEcran.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The criteria boxes in the screen's order: the blue panel, then the four
// groups. The memory keeps their texts in this order.
const char* const kBoites[] = {"Utilisateur", "Categorie", "ChampAv",   "CondAv",      "ValeurAv", "Action",   "DateDeb",
                               "DateFin",     "UtilEvt",   "Effectif0", "Effectif1",   "CA0",      "CA1",      "APE",
                               "Free1",       "Free2",     "Free3",     "Free4",       "Free5B",   "Free5H",   "Free6B",
                               "Free6H",      "Nom",       "Telephone", "Fonction",    "Ville",    "Departement", "Pays"};

// May be null, so a caller that uses the result directly tests it first, as Form_Load does.
QWidget* Prospect() { return Fenetres::Instance(QString::fromLatin1(NomsSocietes::FormProspect::Nom)); }

QPushButton* Bouton(const QString& nom, const QString& texte, QWidget* parent) {
  auto* bouton = new QPushButton(texte, parent);
  bouton->setObjectName(nom);
  bouton->setCursor(Qt::PointingHandCursor);
  bouton->setStyleSheet(QStringLiteral("QPushButton { background: #4a6fb5; color: white; border: none; padding: 4px 14px; }"
                                       "QPushButton:hover { background: #5f86d0; }"
                                       "QPushButton:pressed { background: #34558f; }"));
  return bouton;
}

}  // namespace

// One static list serves every instance of the screen and lasts until the program ends. It is
// returned by reference because callers replace or clear it in place. Empty means nothing is
// remembered.
QStringList& FormFiltre::MemoireCriteres() {
  static QStringList memoire;
  return memoire;
}

// The widgets must exist before Form_Load runs, since it writes into the labels, lists and boxes
// that Construire creates.
FormFiltre::FormFiltre(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(NomsRapports::FormFiltre::Nom));
  setWindowTitle(QStringLiteral("Filtrer les contacts et sociétés"));
  // Closing only hides the window, so the instance and what its boxes hold survive until it is
  // shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  Construire();
  Form_Load();
}

// The name serves both as object name and as key in m_boites, so a box is found under the same
// spelling from either side.
QLineEdit* FormFiltre::NouvelleBoite(const QString& nom) {
  auto* boite = new QLineEdit(this);
  boite->setObjectName(nom);
  m_boites.insert(nom, boite);
  return boite;
}

// Creates a hidden drop-down list and ties it to the box that receives the choice. It belongs to
// the form and to no layout, so MontrerListe can place it freely over the other widgets. The event
// filter set here is what lets eventFilter close it.
QListWidget* FormFiltre::NouveauChoix(const QString& nom, QLineEdit* cible) {
  auto* liste = new QListWidget(this);
  liste->setObjectName(nom);
  liste->hide();
  liste->setFixedSize(220, 160);
  liste->installEventFilter(this);
  m_cibles.insert(liste, cible);
  connect(liste, &QListWidget::itemClicked, this, [this, liste](QListWidgetItem* item) { Choisir(liste, item); });
  return liste;
}

void FormFiltre::Construire() {
  // m_ordre keeps the order of kBoites, which the keyed m_boites does not. The criteria memory
  // relies on it, so adding or moving a name shifts the positions of the remembered texts.
  for (const char* nom : kBoites) m_ordre << QString::fromLatin1(nom);
  for (const QString& nom : m_ordre) NouvelleBoite(nom);
  // The name must match an entry of kBoites exactly; any other spelling yields a null pointer.
  const auto boite = [this](const char* nom) { return m_boites.value(QString::fromLatin1(nom)); };
  const auto libelle = [](const QString& texte, QWidget* parent) { return new QLabel(texte, parent); };
  // Creates the arrow button that opens a picker. Its index is the one Image_Click expects: 1
  // users, 2 categories, 3 countries, 4 conditions, 5 fields.
  const auto image = [this](int index) {
    auto* bouton = new QToolButton(this);
    bouton->setObjectName(QStringLiteral("Image%1").arg(index));
    bouton->setArrowType(Qt::DownArrow);
    bouton->setAutoRaise(true);
    // The picture takes no focus, so that clicking it again does not first
    // hide its list through a lost focus.
    bouton->setFocusPolicy(Qt::NoFocus);
    connect(bouton, &QToolButton::clicked, this, [this, index] { Image_Click(index); });
    m_images << bouton;
    return bouton;
  };

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(12, 10, 12, 10);
  principal->setSpacing(8);
  auto* titre = new QLabel(QStringLiteral("Filtrer les contacts et sociétés"), this);
  titre->setObjectName(QStringLiteral("Titre"));
  titre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; color: #15428b;"));
  principal->addWidget(titre);

  // The blue panel: owner, category and the free comparison.
  auto* cadre = new QFrame(this);
  cadre->setObjectName(QStringLiteral("CadreBleu1"));
  cadre->setStyleSheet(QStringLiteral("QFrame#CadreBleu1 { background: #dfe8f6; border: 1px solid #99bbe8; }"));
  auto* grilleBleue = new QGridLayout(cadre);
  grilleBleue->addWidget(libelle(QStringLiteral("Contacts gérés par"), cadre), 0, 0);
  grilleBleue->addWidget(boite("Utilisateur"), 0, 1, 1, 3);
  grilleBleue->addWidget(image(1), 0, 4);
  grilleBleue->addWidget(libelle(QStringLiteral("Catégorie"), cadre), 1, 0);
  grilleBleue->addWidget(boite("Categorie"), 1, 1, 1, 3);
  grilleBleue->addWidget(image(2), 1, 4);
  grilleBleue->addWidget(libelle(QStringLiteral("Avancé"), cadre), 2, 0);
  auto* avance = new QHBoxLayout;
  avance->setSpacing(2);
  avance->addWidget(boite("ChampAv"), 3);
  // Each arrow sits to the right of the box it fills: 5 after ChampAv, 4 after CondAv.
  QToolButton* image5 = image(5);
  QToolButton* image4 = image(4);
  image(3);  // the country's, placed below
  avance->addWidget(image5);
  avance->addWidget(boite("CondAv"), 2);
  avance->addWidget(image4);
  avance->addWidget(boite("ValeurAv"), 3);
  grilleBleue->addLayout(avance, 2, 1, 1, 4);
  principal->addWidget(cadre);

  auto* colonnes = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  colonnes->addLayout(gauche, 1);
  colonnes->addLayout(droite, 1);
  principal->addLayout(colonnes);

  auto* suivi = new QGroupBox(QStringLiteral("Suivi commercial"), this);
  suivi->setObjectName(QStringLiteral("GroupeSuivi"));
  auto* grilleSuivi = new QGridLayout(suivi);
  grilleSuivi->addWidget(libelle(QStringLiteral("Evènement contient"), suivi), 0, 0);
  grilleSuivi->addWidget(boite("Action"), 0, 1, 1, 3);
  grilleSuivi->addWidget(libelle(QStringLiteral("Date :        Entre le"), suivi), 1, 0);
  grilleSuivi->addWidget(boite("DateDeb"), 1, 1);
  grilleSuivi->addWidget(libelle(QStringLiteral("et le"), suivi), 1, 2);
  grilleSuivi->addWidget(boite("DateFin"), 1, 3);
  grilleSuivi->addWidget(libelle(QStringLiteral("Par"), suivi), 2, 0);
  grilleSuivi->addWidget(boite("UtilEvt"), 2, 1, 1, 3);
  gauche->addWidget(suivi);

  auto* activite = new QGroupBox(QStringLiteral("Activité sociétés"), this);
  activite->setObjectName(QStringLiteral("GroupeActivite"));
  auto* grilleActivite = new QGridLayout(activite);
  // Columns: caption, joining word, lower box, "à"/"et", upper box.
  grilleActivite->addWidget(libelle(QStringLiteral("Effectif   de"), activite), 0, 0, 1, 2);
  grilleActivite->addWidget(boite("Effectif0"), 0, 2);
  grilleActivite->addWidget(libelle(QStringLiteral("à"), activite), 0, 3);
  grilleActivite->addWidget(boite("Effectif1"), 0, 4);
  grilleActivite->addWidget(libelle(QStringLiteral("C.A.  de"), activite), 1, 0, 1, 2);
  grilleActivite->addWidget(boite("CA0"), 1, 2);
  grilleActivite->addWidget(libelle(QStringLiteral("à"), activite), 1, 3);
  grilleActivite->addWidget(boite("CA1"), 1, 4);
  grilleActivite->addWidget(libelle(QStringLiteral("Code APE"), activite), 2, 0, 1, 2);
  grilleActivite->addWidget(boite("APE"), 2, 2, 1, 3);
  // Rows 3 to 8 hold the six free fields. The labels are numbered from 0 and the boxes from 1: i =
  // 0 gives LabelFree0 beside Free1. The first four take one text each, the last two a lower and
  // an upper bound.
  for (int i = 0; i < 6; ++i) {
    auto* nom = libelle(QStringLiteral("Libre %1").arg(i + 1), activite);
    nom->setObjectName(QStringLiteral("LabelFree%1").arg(i));
    m_labelsFree << nom;
    grilleActivite->addWidget(nom, 3 + i, 0);
    if (i < 4) {
      grilleActivite->addWidget(libelle(QStringLiteral("contient"), activite), 3 + i, 1);
      grilleActivite->addWidget(m_boites.value(QStringLiteral("Free%1").arg(i + 1)), 3 + i, 2, 1, 3);
    } else {
      // For i = 4 the number is "5", which gives Free5B as lower and Free5H as upper box.
      const QString numero = QString::number(i + 1);
      grilleActivite->addWidget(libelle(QStringLiteral("entre"), activite), 3 + i, 1);
      grilleActivite->addWidget(m_boites.value(QStringLiteral("Free") + numero + u'B'), 3 + i, 2);
      grilleActivite->addWidget(libelle(QStringLiteral("et"), activite), 3 + i, 3);
      grilleActivite->addWidget(m_boites.value(QStringLiteral("Free") + numero + u'H'), 3 + i, 4);
    }
  }
  gauche->addWidget(activite);

  auto* contacts = new QGroupBox(QStringLiteral("Contacts"), this);
  contacts->setObjectName(QStringLiteral("GroupeContacts"));
  auto* grilleContacts = new QGridLayout(contacts);
  grilleContacts->addWidget(libelle(QStringLiteral("Nom ou partie du nom :"), contacts), 0, 0);
  grilleContacts->addWidget(boite("Nom"), 0, 1);
  grilleContacts->addWidget(libelle(QStringLiteral("Téléphone :"), contacts), 1, 0);
  grilleContacts->addWidget(boite("Telephone"), 1, 1);
  grilleContacts->addWidget(libelle(QStringLiteral("Fonction contient :"), contacts), 2, 0);
  grilleContacts->addWidget(boite("Fonction"), 2, 1);
  m_principaux = new QCheckBox(QStringLiteral("Contacts principaux uniquement"), contacts);
  m_principaux->setObjectName(QStringLiteral("CasePrincipaux"));
  grilleContacts->addWidget(m_principaux, 3, 0, 1, 2);
  droite->addWidget(contacts);

  auto* localisation = new QGroupBox(QStringLiteral("Localisation"), this);
  localisation->setObjectName(QStringLiteral("GroupeLocalisation"));
  auto* grilleLocalisation = new QGridLayout(localisation);
  grilleLocalisation->addWidget(libelle(QStringLiteral("Ville"), localisation), 0, 0);
  grilleLocalisation->addWidget(boite("Ville"), 0, 1, 1, 2);
  grilleLocalisation->addWidget(libelle(QStringLiteral("Département, code postal ou partie du CP"), localisation), 1, 0, 1, 2);
  grilleLocalisation->addWidget(boite("Departement"), 1, 2);
  grilleLocalisation->addWidget(libelle(QStringLiteral("Pays"), localisation), 2, 0);
  auto* pays = new QHBoxLayout;
  pays->setSpacing(2);
  pays->addWidget(boite("Pays"), 1);
  // The lambda's pointer to this button was not kept, so it is fetched by the object name it
  // received at creation.
  pays->addWidget(findChild<QToolButton*>(QStringLiteral("Image3")));
  grilleLocalisation->addLayout(pays, 2, 1, 1, 2);
  m_regions = new QListWidget(localisation);
  m_regions->setObjectName(QStringLiteral("Regions"));
  // Several regions can be selected at once, each click toggling one; LireCriteres and the memory
  // both go through all the rows.
  m_regions->setSelectionMode(QAbstractItemView::MultiSelection);
  m_regions->addItems(FiltreSocietes::Regions());
  m_regions->setMinimumHeight(150);
  grilleLocalisation->addWidget(m_regions, 3, 0, 1, 3);
  droite->addWidget(localisation, 1);

  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  auto* appliquer = Bouton(QStringLiteral("BoutonDNL1"), QStringLiteral("Appliquer"), this);
  auto* reinitialiser = Bouton(QStringLiteral("BoutonDNL2"), QStringLiteral("Réinitialiser"), this);
  auto* enregistrer = Bouton(QStringLiteral("EnregistrerFiltre"), QStringLiteral("Enregistrer le filtre"), this);
  connect(appliquer, &QPushButton::clicked, this, [this] { BoutonDNL1_Click(); });
  connect(reinitialiser, &QPushButton::clicked, this, [this] { BoutonDNL2_Click(); });
  connect(enregistrer, &QPushButton::clicked, this, [this] { EnregistrerFiltre_Click(); });
  m_calcul = new CalculEcran(this);
  boutons->addWidget(m_calcul);
  boutons->addWidget(appliquer);
  boutons->addWidget(reinitialiser);
  boutons->addWidget(enregistrer);
  // Kept together so that Appliquer can disable all three during a build and none can start a
  // second one.
  m_boutons = {appliquer, reinitialiser, enregistrer};
  principal->addLayout(boutons);

  // Never shown: it carries the mode, "1" for the campaign and anything else for the company list.
  // It stays out of m_boites, so neither the reset nor the criteria memory touches it.
  m_quelleListe = new QLineEdit(this);
  m_quelleListe->setObjectName(QString::fromLatin1(NomsRapports::FormFiltre::QuelleListe));
  m_quelleListe->hide();

  // The pickers come last because each needs its target box. Conditions and fields are fixed and
  // filled here; users and categories are filled in Form_Load, countries when their list is first
  // opened.
  m_listeUtilisateurs = NouveauChoix(QStringLiteral("ListeUtilisateurs"), boite("Utilisateur"));
  m_listeCategories = NouveauChoix(QStringLiteral("ListeCategories"), boite("Categorie"));
  m_listePays = NouveauChoix(QStringLiteral("ListePays"), boite("Pays"));
  m_listeCond = NouveauChoix(QStringLiteral("ListeCond"), boite("CondAv"));
  m_listeCond->addItems(FiltreSocietes::ConditionsAvancees());
  m_listeChamps = NouveauChoix(QStringLiteral("ListeChamps"), boite("ChampAv"));
  m_listeChamps->addItems(FiltreSocietes::ChampsAvances());
  resize(920, 660);
}

void FormFiltre::Form_Load() {
  Fenetres::CentrerSurPrincipaleALOuverture(this);
  // The free fields take the captions the company screen shows for them, matched by the shared
  // names LabelFree0 to LabelFree5. Without that screen, or for a label it lacks, "Libre 1" to
  // "Libre 6" stay.
  if (QWidget* prospect = Prospect()) {
    for (int i = 0; i < m_labelsFree.size(); ++i) {
      const QString nom = QStringLiteral("LabelFree%1").arg(i);
      if (prospect->findChild<QLabel*>(nom)) m_labelsFree.at(i)->setText(BoitesEcrans::Lire(prospect, nom));
    }
  }
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::ViderRecherche);
  TraduireForm(this);
  m_listeUtilisateurs->addItems(Principale::ListeUtilisateurs);
  RestaurerCriteres();
  m_listeCategories->clear();
  // The categories as stored, which the filter compares with: the company
  // tree's keys are folded and would select nothing.
  if (const std::shared_ptr<Base> base = OuvrirBase()) m_listeCategories->addItems(FiltreSocietes::Categories(*base));
  // Every new screen starts out feeding the company list. A caller that wants the campaign must
  // call DefinirListe after construction, since a value set earlier would be overwritten here.
  m_quelleListe->setText(QStringLiteral("0"));
  // The box for main contacts is offered only when the campaign screen is loaded and the current
  // screen is "3"; both are tested once, at load.
  m_principaux->setVisible(Fenetres::FormChargee(QString::fromLatin1(NomsVentes::FormMailing::Nom)) &&
                           Principale::EcranEnCours == u"3");
  m_charge = true;
}

QString FormFiltre::Principaux() const { return m_principaux->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

void FormFiltre::DefinirPrincipaux(bool coche) { m_principaux->setChecked(coche); }

// Any value other than "1" is later treated as the company list.
void FormFiltre::DefinirListe(const QString& liste) { m_quelleListe->setText(liste); }

bool FormFiltre::ContactsPrincipaux() const { return m_principaux->isChecked(); }

// --- Criteria memory -------------------------------------------------------------

void FormFiltre::MemoriserCriteres() {
  // Built in a local list and assigned in one go at the end: 28 box texts in the order of m_ordre,
  // then one last entry for the regions.
  QStringList memoire;
  for (const QString& nom : m_ordre) memoire << m_boites.value(nom)->text();
  QStringList lignes;
  for (int i = 0; i < m_regions->count(); ++i)
    if (m_regions->item(i)->isSelected()) lignes << QString::number(i);
  // Regions are kept as row numbers, so rows 0 and 4 give "0,4". With no region selected the entry
  // is an empty string but is still added, which keeps the list at 29 entries.
  memoire << lignes.join(u',');
  MemoireCriteres() = memoire;
}

// The counterpart of MemoriserCriteres: entries 0 to 27 go back to the boxes, entry 28 to the
// regions. An empty memory changes nothing. Selections are only added, which suits the fresh list
// it is called on.
void FormFiltre::RestaurerCriteres() {
  const QStringList& memoire = MemoireCriteres();
  if (memoire.isEmpty()) return;
  for (int i = 0; i < m_ordre.size() && i < memoire.size(); ++i) m_boites.value(m_ordre.at(i))->setText(memoire.at(i));
  if (memoire.size() <= m_ordre.size()) return;
  // "0,4" selects rows 0 and 4 again. An empty entry gives no parts, and a row outside the list
  // gives a null item that is skipped.
  for (const QString& ligne : memoire.at(m_ordre.size()).split(u',', Qt::SkipEmptyParts))
    if (QListWidgetItem* item = m_regions->item(ligne.toInt())) item->setSelected(true);
}

// --- The build and its hand-over -------------------------------------------------

FiltreSocietes::Criteres FormFiltre::LireCriteres() const {
  const auto texte = [this](const char* nom) { return m_boites.value(QString::fromLatin1(nom))->text(); };
  FiltreSocietes::Criteres c;
  c.utilisateur = texte("Utilisateur");
  c.categorie = texte("Categorie");
  c.champAv = texte("ChampAv");
  c.condAv = texte("CondAv");
  c.valeurAv = texte("ValeurAv");
  c.action = texte("Action");
  c.dateDeb = texte("DateDeb");
  c.dateFin = texte("DateFin");
  c.utilEvt = texte("UtilEvt");
  c.effectif0 = texte("Effectif0");
  c.effectif1 = texte("Effectif1");
  c.ca0 = texte("CA0");
  c.ca1 = texte("CA1");
  c.ape = texte("APE");
  c.free1 = texte("Free1");
  c.free2 = texte("Free2");
  c.free3 = texte("Free3");
  c.free4 = texte("Free4");
  c.free5B = texte("Free5B");
  c.free5H = texte("Free5H");
  c.free6B = texte("Free6B");
  c.free6H = texte("Free6H");
  c.nom = texte("Nom");
  c.telephone = texte("Telephone");
  c.fonction = texte("Fonction");
  c.ville = texte("Ville");
  c.departement = texte("Departement");
  c.pays = texte("Pays");
  for (int i = 0; i < m_regions->count(); ++i)
    if (m_regions->item(i)->isSelected()) c.regions << m_regions->item(i)->text();
  // Reduces the mode to the two values the build knows: an empty or unexpected text counts as "0".
  c.mode = m_quelleListe->text() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
  return c;
}

// Returns true only when the build ran to its end without a message and its result was handed
// over. EnregistrerFiltre_Click depends on that, and on m_conditionFiltre holding the condition of
// this very build.
bool FormFiltre::Appliquer() {
  // Cleared first, so that a stopped or failed build does not leave the previous condition behind.
  m_conditionFiltre.clear();
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::ViderRecherche);
  // Read once, before the run: mode and function are taken from this copy afterwards, so the
  // hand-over matches the criteria that were built.
  const FiltreSocietes::Criteres criteres = LireCriteres();
  // The event criterion reads the events through the runner: shown as it
  // runs, stoppable; a build stopped or failed hands nothing over. The
  // buttons wait for its end.
  FiltreSocietes::Construction construction;
  for (QPushButton* bouton : std::as_const(m_boutons)) bouton->setEnabled(false);
  const CalculEcran::Issue issue =
      m_calcul->Executer([&construction, &criteres](Base& base) { construction = FiltreSocietes::Construire(base, criteres); });
  // The screen may be gone at this point, so no member may be touched, not even to enable the
  // buttons again. This test has to stay ahead of the loop below.
  if (issue == CalculEcran::Issue::EcranParti) return false;
  for (QPushButton* bouton : std::as_const(m_boutons)) bouton->setEnabled(true);
  if (issue != CalculEcran::Issue::Terminee) return false;
  // Written back even when the build stopped on a message, so the user sees the dates as the build
  // understood them, defaults included.
  m_boites.value(QStringLiteral("Action"))->setText(construction.action);
  m_boites.value(QStringLiteral("DateDeb"))->setText(construction.dateDeb);
  m_boites.value(QStringLiteral("DateFin"))->setText(construction.dateFin);
  if (construction.Arretee()) {
    AfficherMessage(construction.message, 0);
    return false;
  }
  m_conditionFiltre = construction.condition;
  // An empty condition does not overwrite the current filter; clearing it is the job of
  // BoutonDNL2_Click.
  if (!m_conditionFiltre.isEmpty()) Principale::Filtre = m_conditionFiltre;
  // In campaign mode a typed function is joined to the condition, and it counts on its own when
  // the condition is empty. The contact list is reloaded in either case.
  if (criteres.mode == u"1") {
    if (!criteres.fonction.isEmpty()) Principale::Filtre = FiltreSocietes::FiltreCampagne(m_conditionFiltre, criteres.fonction);
    QWidget* campagnes = Fenetres::Instance(QString::fromLatin1(NomsVentes::FormMailing::Nom));
    const QString type = QString::fromLatin1(NomsVentes::FormMailing::TypeCampagne);
    // The campaign type is set to "Mailing" only when empty, and before InitListe runs, so a type
    // the user has chosen is kept.
    if (campagnes && BoitesEcrans::Lire(campagnes, type).isEmpty()) BoitesEcrans::Ecrire(campagnes, type, QStringLiteral("Mailing"));
    Fenetres::Appeler(QString::fromLatin1(NomsVentes::FormMailing::Nom), NomsVentes::FormMailing::InitListe);
  } else if (!m_conditionFiltre.isEmpty() || !criteres.fonction.isEmpty()) {
    Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
  }
  // Reached only after a successful hand-over, so criteria that were refused or interrupted do not
  // replace the remembered ones.
  MemoriserCriteres();
  return true;
}

// The override cursor applies to the whole application and is stacked, so each set needs its
// restore. Both calls are static and stay valid even if the screen went away during Appliquer.
void FormFiltre::BoutonDNL1_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Appliquer();
  QApplication::restoreOverrideCursor();
}

// Puts a ready-made condition in force without reading the boxes or building anything. For the
// company list it sets the filter and stops there; only the campaign's list is reloaded from here.
void FormFiltre::AppliquerFiltre(const QString& condition) {
  Principale::Filtre = condition;
  if (m_quelleListe->text() != u"1") return;
  QWidget* campagnes = Fenetres::Instance(QString::fromLatin1(NomsVentes::FormMailing::Nom));
  if (!campagnes) return;
  const QString type = QString::fromLatin1(NomsVentes::FormMailing::TypeCampagne);
  if (BoitesEcrans::Lire(campagnes, type).isEmpty()) BoitesEcrans::Ecrire(campagnes, type, QStringLiteral("Mailing"));
  Fenetres::Appeler(QString::fromLatin1(NomsVentes::FormMailing::Nom), NomsVentes::FormMailing::InitListe);
}

// Boxes, regions, memory and the shared filter are all emptied before RemettreListe, so the
// reloaded list finds no filter and the next screen opens blank. The mode is kept, since
// RemettreListe needs it to pick the list.
void FormFiltre::BoutonDNL2_Click() {
  for (QLineEdit* boite : std::as_const(m_boites)) boite->clear();
  m_principaux->setChecked(false);
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::ViderRecherche);
  m_regions->clearSelection();
  MemoireCriteres().clear();
  Principale::Filtre.clear();
  RemettreListe();
}

// The list the screen feeds shown again without a filter.
void FormFiltre::RemettreListe() {
  if (m_quelleListe->text() != u"1") {
    // The grouping box shows its entries' captions: the category's is
    // "Catégorie".
    BoitesEcrans::Ecrire(Prospect(), QString::fromLatin1(NomsSocietes::FormProspect::TriePar), QStringLiteral("Catégorie"));
    Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
    return;
  }
  QWidget* campagnes = Fenetres::Instance(QString::fromLatin1(NomsVentes::FormMailing::Nom));
  // Here a missing type is asked for and the list stays as it is, whereas Appliquer fills in
  // "Mailing" by itself.
  if (BoitesEcrans::Lire(campagnes, QString::fromLatin1(NomsVentes::FormMailing::TypeCampagne)).isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez choisir le type de campagne"), 0);
    return;
  }
  Fenetres::Appeler(QString::fromLatin1(NomsVentes::FormMailing::Nom), NomsVentes::FormMailing::InitListe);
}

void FormFiltre::EnregistrerFiltre_Click() {
  // An empty answer ends the action without a message and before the current filter is touched.
  const QString nom = DemanderSaisie(QStringLiteral("Nom du filtre ?"));
  if (nom.isEmpty()) return;
  // A name NomReq cannot hold is refused before anything is built.
  if (FiltreSocietes::VerifierNom(nom) != FiltreSocietes::Enregistrement::Fait) {
    AfficherMessage(FiltreSocietes::Message(FiltreSocietes::VerifierNom(nom)), 0);
    return;
  }
  // A build stopped by a wrong date, by Interrompre or by the screen's
  // going stores nothing.
  if (!Appliquer()) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Uses the condition that the Appliquer call just above left in m_conditionFiltre, so the stored
  // text is the one now in force.
  const FiltreSocietes::Enregistrement resultat = FiltreSocietes::Enregistrer(*base, nom, m_conditionFiltre);
  // This handle is given up before FermerBase is called and before the other screens reload their
  // lists of filters.
  base.reset();
  if (resultat == FiltreSocietes::Enregistrement::Fait) {
    FermerBase();
    Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::ChargerFiltres);
    if (Fenetres::FormChargee(QString::fromLatin1(NomsRapports::FormReporting::Nom)))
      Fenetres::Appeler(QString::fromLatin1(NomsRapports::FormReporting::Nom), NomsRapports::FormReporting::InitListeReq);
  }
  // Shown for every outcome; only the refresh of the other screens is reserved for Fait.
  AfficherMessage(FiltreSocietes::Message(resultat), 0);
}

// --- Pickers ---------------------------------------------------------------------

void FormFiltre::Image_Click(int index) {
  QListWidget* listes[] = {m_listeUtilisateurs, m_listeCategories, m_listePays, m_listeCond, m_listeChamps};
  if (index < 1 || index > 5) return;
  QListWidget* liste = listes[index - 1];
  if (liste->isVisible()) {
    liste->hide();
    return;
  }
  // Countries are read on first opening only. If the base could not be opened the list stays
  // empty, and the next opening tries again.
  if (liste == m_listePays && m_listePays->count() == 0) RemplirPays();
  MontrerListe(liste, m_cibles.value(liste));
}

// Places the list just under its box, in the form's coordinates, and shifts it left when it would
// pass the right edge. With a form 920 wide and a list of 220, a box starting at 750 gets its list
// at 700. The lower limit 0 covers a form narrower than the list.
void FormFiltre::MontrerListe(QListWidget* liste, QWidget* sous) {
  const QPoint coin = sous->mapTo(this, QPoint(0, sous->height()));
  const int gauche = std::max(0, std::min(coin.x(), width() - liste->width()));
  liste->move(gauche, coin.y());
  liste->raise();
  liste->show();
  // The list must hold the focus, otherwise the focus-out event that closes it in eventFilter
  // would not come.
  liste->setFocus();
}

// One entry per distinct stored country, sorted by the query; rows without a country are left out.
void FormFiltre::RemplirPays() {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("Select distinct pays from societes order by 1"));
       !e.EstFin(); e.Suivant())
    if (!e.EstNul(QStringLiteral("pays"))) m_listePays->addItem(e.Texte(QStringLiteral("pays")));
}

// The chosen text replaces whatever the target box held, then the list closes. Typing directly
// into the box stays possible, as the picker only fills it.
void FormFiltre::Choisir(QListWidget* liste, QListWidgetItem* item) {
  if (!item) return;
  if (QLineEdit* cible = m_cibles.value(liste)) cible->setText(item->text());
  liste->hide();
}

// Closes the user, category and country lists when they lose the focus. The condition and field
// lists are watched too but not closed here: they stay until a choice or a second click on their
// arrow. The event is passed on, so the list still handles it normally.
bool FormFiltre::eventFilter(QObject* objet, QEvent* evenement) {
  // Another window taking the activation is not a lost focus: the list
  // is still open when the user comes back.
  if (evenement->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(evenement)->reason() != Qt::ActiveWindowFocusReason &&
      static_cast<QFocusEvent*>(evenement)->reason() != Qt::PopupFocusReason &&
      (objet == m_listeUtilisateurs || objet == m_listeCategories || objet == m_listePays))
    static_cast<QWidget*>(objet)->hide();
  return QWidget::eventFilter(objet, evenement);
}

// Registers a factory under the form's name, so no screen is built here; Fenetres can create one
// from the name when it is needed. The form is created without a parent.
void EnregistrerFormFiltre() {
  Fenetres::Enregistrer(QString::fromLatin1(NomsRapports::FormFiltre::Nom), [] { return new FormFiltre; });
}
