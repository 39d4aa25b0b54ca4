/*
 * Builds and drives the import assistant: a list of data sources and five panels stacked in one
 * fixed-size window. A panel is hidden by moving it past the right edge, and its left offset alone
 * tells whether it is in view. Suivant acts on the checked source: it opens another screen, asks
 * for a file, or brings a panel into view on a first click and, for most panels, runs the import
 * on the next. The import functions share the window's named boxes, and the result box also tells
 * whether an import did something. Other screens may place a panel themselves, so the code looks
 * at positions as well as at m_panneauOuvert.
 */
#include "import/FormAssistImportSoc.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "import/AssistantCreation.h"
#include "import/AssistantListeEmails.h"
#include "import/ImportVCard.h"
#include "import/LectureCollage.h"
#include "import/ListeEmails.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "platform/DialoguesFichier.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"
#include "shell/NomsShell.h"
#include "core/ServicesDossiers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

namespace N = NomsImport::FormAssistImportSoc;

// Sources in their order on screen; source 4 stands apart, under its own
// heading. There is no source 6.
struct Source {
  // Serves as the button's id in the group, as the suffix of its object name (SourceCV_3) and as
  // the case label in Suivant, so the three must change together.
  int index;
  const char16_t* libelle;
};
// The order here sets only the position on screen: rows start at 960 twips and go down by 360, so
// the sixth one sits at 2760, above the separate heading at 3360.
constexpr Source kSources[] = {{0, u"Fichier Excel ou CSV"},
                               {1, u"Saisie manuelle simplifiée"},
                               {3, u"Contacts de MS Outlook"},
                               {5, u"Fichier VCF (V-Card)"},
                               {7, u"Copier-coller d'une liste d'emails"},
                               {2, u"Analyse des emails reçus dans MS Outlook (épisodique)"}};

// Must stay above the window width of 8835 twips, or the edge of a parked panel would show.
constexpr int kHorsVue = 9150;        // left offset of a hidden panel (twips)
// The offsets used to show a panel run from 260 to 860. A new one above 1000 would be taken for a
// hidden panel by Montrer and EnVue.
constexpr int kLimiteEnVue = 1000;    // a panel at this offset or less is in view
constexpr int kHautCadres = 450;      // top of the panels
constexpr int kHauteurCadres = 4100;  // their height

// The settings check box that lets the mail integration create prospects.
const QString kCreationProspects = QStringLiteral("CreactionProspect");

QLabel* Libelle(const QString& texte, QWidget* parent, bool gras = false) {
  auto* libelle = new QLabel(texte, parent);
  libelle->setWordWrap(true);
  if (gras) {
    QFont police = libelle->font();
    police.setBold(true);
    libelle->setFont(police);
  }
  return libelle;
}

QLineEdit* Boite(const QString& nom, QWidget* parent, const QString& texte = QString()) {
  auto* boite = new QLineEdit(texte, parent);
  // The object name is how the rest of the code reaches the box, so it must match the name
  // constants and kBoitesSaisie and stay unique in the window.
  boite->setObjectName(nom);
  return boite;
}

QPushButton* Bouton(const QString& nom, const QString& texte, QWidget* parent) {
  auto* bouton = new QPushButton(texte, parent);
  bouton->setObjectName(nom);
  return bouton;
}

// The entry boxes of the manual panel, which ViderSaisie empties.
constexpr const char* kBoitesSaisie[] = {"RaisonSociale", "StatutJuridique", "Adresse1", "Adresse2", "CP",
                                         "Ville",         "Text2",           "Siret",    "Naf",      "Telephone",
                                         "CA",            "SiteWeb",         "Effectif", "Free1",    "Nom",
                                         "Prenom",        "Fonction",        "Email"};

// Puts the setting back on every way out, a failed integration included:
// the shutdown saves the settings.
class RestaurationCoche {
 public:
  // The setting may not exist; the pointer is then null and the three operations do nothing.
  explicit RestaurationCoche(const QString& nom) : m_champ(Principale::Champ(nom)) {
    if (m_champ) m_valeur = m_champ->coche;
  }
  ~RestaurationCoche() {
    if (m_champ) m_champ->coche = m_valeur;
  }
  // A copy would write the old value back a second time, at the end of its own life.
  RestaurationCoche(const RestaurationCoche&) = delete;
  RestaurationCoche& operator=(const RestaurationCoche&) = delete;
  void Cocher() {
    if (m_champ) m_champ->coche = 1;
  }

 private:
  ChampParametre* m_champ;
  int m_valeur = 0;
};

}  // namespace

// When set, this function replaces the file dialog in SuivantVCard and returns the path to import.
FormAssistImportSoc::ChoixFichier FormAssistImportSoc::s_choixFichier;

FormAssistImportSoc::FormAssistImportSoc(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(N::Nom));
  setWindowTitle(QStringLiteral("Assistant d'importation"));
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);
  // Children are placed at absolute positions in twips, and the parked panels count on this width,
  // so the window must not be resizable.
  setFixedSize(Twips::VersPixels(8835), Twips::VersPixels(5250));
  Construire();
}

void FormAssistImportSoc::Construire() {
  auto* titre = Libelle(QStringLiteral("Alimentation de la base de données en sociétés et contacts"), this, true);
  titre->setGeometry(Twips::Rectangle(240, 90, 8400, 300));
  auto* source = Libelle(QStringLiteral("Source de données"), this, true);
  source->setGeometry(Twips::Rectangle(360, 600, 6000, 300));
  m_listeSources << source;

  auto* groupe = new QButtonGroup(this);
  groupe->setObjectName(QStringLiteral("SourceCV"));
  auto ajouterSource = [this, groupe](int index, const QString& libelle, int haut) {
    auto* option = new QRadioButton(libelle, this);
    option->setObjectName(QStringLiteral("SourceCV_%1").arg(index));
    option->setGeometry(Twips::Rectangle(720, haut, 7600, 330));
    groupe->addButton(option, index);
    m_listeSources << option;
  };
  int haut = 960;
  for (const Source& s : kSources) {
    ajouterSource(s.index, QString::fromUtf16(s.libelle), haut);
    haut += 360;
  }
  auto* strategie = Libelle(QStringLiteral("Stratégie d'import en continu"), this, true);
  strategie->setGeometry(Twips::Rectangle(360, 3360, 6000, 300));
  m_listeSources << strategie;
  ajouterSource(4, QStringLiteral("Analyse des emails reçus (permanent)"), 3720);
  groupe->button(0)->setChecked(true);
  // Any change of the source, by the user or by code, closes the panel.
  connect(groupe, &QButtonGroup::idToggled, this, [this](int, bool coche) {
    // An exclusive group signals twice per change, once for the button switched off, and only the
    // checked one matters. The flag is cleared but the panel is not moved: a panel still in view
    // goes on counting as open in Suivant.
    if (coche) m_panneauOuvert = false;
  });

  auto* info = new QLabel(QStringLiteral("Information d'intégration"), this);
  info->setObjectName(QString::fromLatin1(N::Info));
  info->setGeometry(Twips::Rectangle(240, 4620, 3600, 420));

  auto* interrompre = Bouton(QStringLiteral("BoutonDNL4"), QStringLiteral("Interrompre"), this);
  auto* precedent = Bouton(QStringLiteral("BoutonDNL3"), QStringLiteral("Précédent"), this);
  m_suivant = Bouton(QStringLiteral("BoutonDNL2"), QStringLiteral("Suivant"), this);
  auto* fermer = Bouton(QStringLiteral("BoutonDNL1"), QStringLiteral("Fermer"), this);
  // Four buttons of 1170 twips at a step of 1230: the last one starts at 7590 and ends at 8760,
  // just inside the width of 8835.
  int gauche = 3900;
  for (QPushButton* b : {interrompre, precedent, static_cast<QPushButton*>(m_suivant), fermer}) {
    b->setGeometry(Twips::Rectangle(gauche, 4620, 1170, 420));
    gauche += 1230;
  }

  // Hidden controls.
  auto* numSoc = Boite(QString::fromLatin1(N::NumSoc), this, QStringLiteral("-1"));
  numSoc->hide();
  // Holds the stop request: the Interrompre button writes "1" here and does nothing else.
  auto* arret = Boite(QStringLiteral("Arrêt"), this, QStringLiteral("Text1"));
  arret->hide();

  // Frame1: the pasted list of addresses.
  auto* cadre1 = new QFrame(this);
  cadre1->setObjectName(QStringLiteral("Frame1"));
  {
    auto* d = new QGridLayout(cadre1);
    d->addWidget(Libelle(QStringLiteral("Faire un coller de vos E-mails dans cette zone ci-dessous"), cadre1), 0, 0, 1, 2);
    auto* receptacle = new QPlainTextEdit(cadre1);
    receptacle->setObjectName(QString::fromLatin1(N::Receptacle));
    receptacle->setFont(QFont(QStringLiteral("Courier New")));
    d->addWidget(receptacle, 1, 0, 1, 2);
    d->addWidget(Libelle(QStringLiteral("Saisir ou sélectionner une catégorie dans laquelle classer ces nouveaux contacts"),
                         cadre1),
                 2, 0, 1, 2);
    d->addWidget(Boite(QString::fromLatin1(N::Categorie), cadre1), 3, 0);
    auto* fleche = new QToolButton(cadre1);
    fleche->setObjectName(QStringLiteral("Image2"));
    fleche->setArrowType(Qt::DownArrow);
    d->addWidget(fleche, 3, 1);
    // The list is created further down. That works because the lambda captures this and reads
    // m_listeCategories at the click, not now.
    connect(fleche, &QToolButton::clicked, this, [this] { m_listeCategories->setVisible(!m_listeCategories->isVisible()); });
  }
  // The category list drops down over the panel, under the category box.
  m_listeCategories = new QListWidget(cadre1);
  m_listeCategories->setObjectName(QStringLiteral("ListeCategories"));
  m_listeCategories->hide();
  connect(m_listeCategories, &QListWidget::itemClicked, this, [this](QListWidgetItem* entree) {
    BoitesEcrans::Ecrire(this, QString::fromLatin1(N::Categorie), entree->text());
    m_listeCategories->hide();
  });

  // Frame2: the Outlook contacts.
  auto* cadre2 = new QFrame(this);
  cadre2->setObjectName(QStringLiteral("Frame2"));
  {
    auto* d = new QGridLayout(cadre2);
    d->addWidget(Libelle(QStringLiteral("              Reprise des données depuis MS Outlook"), cadre2, true), 0, 0, 1, 3);
    d->addWidget(Libelle(QStringLiteral("Importation des contacts présents dans le dossier"), cadre2), 1, 0, 1, 3);
    d->addWidget(Libelle(QStringLiteral("Dossier MS Outlook"), cadre2), 2, 0);
    d->addWidget(Boite(QString::fromLatin1(N::DossierContacts), cadre2, QStringLiteral("Contacts")), 2, 1);
    auto* choisir = Bouton(QStringLiteral("BoutonDNL6"), QStringLiteral("Choisir un autre dossier"), cadre2);
    d->addWidget(choisir, 2, 2);
    auto* importer = Bouton(QStringLiteral("BoutonDNL5"), QStringLiteral("Importer"), cadre2);
    d->addWidget(importer, 3, 2);
    d->addWidget(Libelle(QStringLiteral("Progression"), cadre2), 4, 0);
    auto* barre = new QProgressBar(cadre2);
    barre->setObjectName(QStringLiteral("ProgressBar1"));
    barre->setValue(0);
    d->addWidget(barre, 4, 1, 1, 2);
    d->addWidget(Libelle(QStringLiteral("Cliquer sur \"Choisir un autre dossier\" si vous souhaitez sélectionner un dossier "
                                        "autre que le dossier de contacts par défaut de MS Outlook puis donner l'autorisation à "
                                        "l'application d'accéder aux données."),
                         cadre2),
                 5, 0, 1, 3);
    d->setRowStretch(6, 1);
    connect(importer, &QPushButton::clicked, this,
            [this] { ImporterContactsOutlook(BoitesEcrans::Lire(this, QString::fromLatin1(N::DossierContacts))); });
    // An empty folder name stands for the wish to pick another folder. The box is emptied too, so
    // that it no longer shows the former one.
    connect(choisir, &QPushButton::clicked, this, [this] {
      BoitesEcrans::Ecrire(this, QString::fromLatin1(N::DossierContacts), QString());
      ImporterContactsOutlook(QString());
    });
  }

  // Frame3: the manual entry.
  auto* cadre3 = new QFrame(this);
  cadre3->setObjectName(QString::fromLatin1(N::Frame3));
  {
    auto* d = new QHBoxLayout(cadre3);
    d->setContentsMargins(4, 2, 4, 2);
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(
        Libelle(QStringLiteral("Faire un copier-coller des informations identitaires ou effectuer une saisie détaillée"), cadre3));
    auto* texte = new QPlainTextEdit(cadre3);
    texte->setObjectName(QString::fromLatin1(N::TexteAction));
    m_texteAction = texte;
    gauche->addWidget(texte, 1);
    d->addLayout(gauche, 2);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    int ligne = 0;
    // Adds one grid row: the label in column 0, then the boxes from column 1, each as wide as its
    // number. With {"CP", 1} and {"Ville", 3}, CP takes column 1 and Ville columns 2 to 4. An
    // empty label leaves column 0 blank, as for the second address line.
    auto rangee = [&](const QString& libelle, std::initializer_list<std::pair<const char*, int>> boites) {
      if (!libelle.isEmpty()) g->addWidget(new QLabel(libelle, cadre3), ligne, 0);
      int colonne = 1;
      for (const auto& [nom, largeur] : boites) {
        g->addWidget(Boite(QString::fromLatin1(nom), cadre3), ligne, colonne, 1, largeur);
        colonne += largeur;
      }
      ++ligne;
    };
    rangee(QStringLiteral("Raison sociale"), {{"RaisonSociale", 3}, {"StatutJuridique", 1}});
    rangee(QStringLiteral("Adresse"), {{"Adresse1", 4}});
    rangee(QString(), {{"Adresse2", 4}});
    rangee(QStringLiteral("CP - Ville"), {{"CP", 1}, {"Ville", 3}});
    rangee(QStringLiteral("Maison mère"), {{"Text2", 4}});
    rangee(QStringLiteral("RCS - SIRET"), {{"Siret", 2}});
    rangee(QStringLiteral("APE"), {{"Naf", 1}});
    rangee(QStringLiteral("Tel"), {{"Telephone", 2}});
    rangee(QStringLiteral("Chiffre d'affaire"), {{"CA", 2}});
    rangee(QStringLiteral("Site Internet"), {{"SiteWeb", 4}});
    rangee(QStringLiteral("Effectif"), {{"Effectif", 1}});
    rangee(QStringLiteral("Activité"), {{"Free1", 4}});
    // The row counter must advance here as well, because this heading does not go through rangee.
    g->addWidget(Libelle(QStringLiteral("Contact principal de la société"), cadre3, true), ligne++, 0, 1, 5);
    rangee(QStringLiteral("Nom"), {{"Nom", 4}});
    rangee(QStringLiteral("Prénom"), {{"Prenom", 4}});
    rangee(QStringLiteral("Fonction"), {{"Fonction", 4}});
    rangee(QStringLiteral("Email"), {{"Email", 4}});
    d->addLayout(g, 3);
    findChild<QLineEdit*>(QStringLiteral("RaisonSociale"))->setToolTip(QStringLiteral("Dénomination"));
    findChild<QLineEdit*>(QStringLiteral("StatutJuridique"))->setToolTip(QStringLiteral("Statut Juridique"));
    // Runs on a paste, on each keystroke and on changes made by code, which is why ViderSaisie
    // blocks the signals of this box before it clears it.
    connect(texte, &QPlainTextEdit::textChanged, this, &FormAssistImportSoc::LireCollage);
    // Any change of the company name, by hand or by code, selects manual entry. When another
    // source was checked, this also clears m_panneauOuvert through the group's signal.
    connect(findChild<QLineEdit*>(QStringLiteral("RaisonSociale")), &QLineEdit::textChanged, this, [groupe] {
      groupe->button(1)->setChecked(true);
    });
  }

  // Frame4: the result.
  auto* cadre4 = new QFrame(this);
  cadre4->setObjectName(QStringLiteral("Frame4"));
  {
    auto* d = new QVBoxLayout(cadre4);
    d->addWidget(Libelle(QStringLiteral("Traitement terminé"), cadre4, true));
    auto* resultat = new QLabel(QStringLiteral("Résultat du traitement"), cadre4);
    resultat->setObjectName(QString::fromLatin1(N::Resultat));
    resultat->setWordWrap(true);
    d->addWidget(resultat);
    d->addStretch(1);
  }

  // Frame5: the mails received in Outlook.
  auto* cadre5 = new QFrame(this);
  cadre5->setObjectName(QStringLiteral("Frame5"));
  {
    auto* d = new QGridLayout(cadre5);
    d->addWidget(Libelle(QStringLiteral("Création de contacts et sociétés par analyse des emails reçus"), cadre5, true), 0,
                 0, 1, 4);
    d->addWidget(new QLabel(QStringLiteral("Depuis les "), cadre5), 1, 0);
    d->addWidget(Boite(QStringLiteral("NbJours"), cadre5, QStringLiteral("2")), 1, 1);
    d->addWidget(new QLabel(QStringLiteral("derniers jours"), cadre5), 1, 2);
    d->addWidget(new QLabel(QStringLiteral("Contenus dans le dossier "), cadre5), 2, 0);
    d->addWidget(Boite(QStringLiteral("Dossier"), cadre5, QStringLiteral("Boîte de réception")), 2, 1, 1, 2);
    auto* choisir = Bouton(QStringLiteral("BoutonDNL7"), QStringLiteral("Choisir un autre dossier"), cadre5);
    d->addWidget(choisir, 2, 3);
    d->addWidget(Libelle(QStringLiteral("Si les données identitaires d'un email sont suffisantes et si l'email n'est pas un "
                                        "spam ni une newsletter, alors Brennix créera le contact et/ou la société "
                                        "correspondant dans la catégorie prospects auto."),
                         cadre5),
                 3, 0, 1, 4);
    d->setRowStretch(4, 1);
    // Takes the same path as the Suivant button. As panel 5 is already in view, the click goes
    // straight to the import, with an empty folder name.
    connect(choisir, &QPushButton::clicked, this, [this] {
      BoitesEcrans::Ecrire(this, QStringLiteral("Dossier"), QString());
      Suivant();
    });
  }

  // Widths of Frame1 to Frame5 in twips: panel i uses entry i - 1.
  const int largeurs[] = {7900, 8100, 8200, 7500, 7700};
  for (int i = 1; i <= 5; ++i) {
    QWidget* cadre = Cadre(i);
    cadre->setAutoFillBackground(true);
    cadre->setGeometry(Twips::Rectangle(kHorsVue, kHautCadres, largeurs[i - 1], kHauteurCadres));
    cadre->installEventFilter(this);
  }
  // Coordinates are relative to Frame1. The list ends at 4050 twips, within the panel's height of
  // 4100; any lower and the panel would clip it.
  m_listeCategories->setGeometry(Twips::Rectangle(120, 2900, 6000, 1150));

  connect(m_suivant, &QPushButton::clicked, this, &FormAssistImportSoc::Suivant);
  connect(precedent, &QPushButton::clicked, this, &FormAssistImportSoc::Precedent);
  connect(fermer, &QPushButton::clicked, this, [this] {
    // Only the instance known to Fenetres under this name is unloaded through it. Another instance
    // just closes, otherwise its button would unload the wrong window.
    if (Fenetres::Instance(QString::fromLatin1(N::Nom)) == this)
      Fenetres::Decharger(QString::fromLatin1(N::Nom));
    else
      close();
  });
  connect(interrompre, &QPushButton::clicked, this, [arret] { arret->setText(QStringLiteral("1")); });

  // A hidden assistant (after a manual creation) is unloaded at the next tick.
  m_minuterie = new QTimer(this);
  m_minuterie->setObjectName(QStringLiteral("Timer1"));
  m_minuterie->setInterval(1000);
  connect(m_minuterie, &QTimer::timeout, this, [this] {
    if (!isVisible() && Fenetres::Instance(QString::fromLatin1(N::Nom)) == this)
      Fenetres::Decharger(QString::fromLatin1(N::Nom));
  });
  m_minuterie->start();
}

// Looks the panel up by name, valid for 1 to 5 once Construire has created them. Montrer and EnVue
// use the result without a test.
QWidget* FormAssistImportSoc::Cadre(int numero) const { return findChild<QWidget*>(QStringLiteral("Frame%1").arg(numero)); }

// Gives -1 when no button is checked or the group is not found, which Suivant ignores in its
// default case.
int FormAssistImportSoc::SourceChoisie() const {
  const auto* groupe = findChild<QButtonGroup*>(QStringLiteral("SourceCV"));
  return groupe ? groupe->checkedId() : -1;
}

// Moves a panel to the given offset and leaves its height on screen unchanged. An offset of 1000
// twips or less means "show" and first parks the other four; a larger one, such as the 9150 passed
// by CacherCadres, moves this panel alone.
void FormAssistImportSoc::Montrer(int numero, int gaucheTwips) {
  // One panel at a time: the result panel replaces the one it follows.
  if (gaucheTwips <= kLimiteEnVue)
    for (int i = 1; i <= 5; ++i)
      if (i != numero) Cadre(i)->move(Twips::VersPixels(kHorsVue), Cadre(i)->y());
  QWidget* cadre = Cadre(numero);
  cadre->move(Twips::VersPixels(gaucheTwips), cadre->y());
  cadre->raise();
}

// The option list shows only while no panel is in view, whoever moved the
// panel (other screens show them by themselves): its edges would show past
// the panels' left offsets.
bool FormAssistImportSoc::eventFilter(QObject* objet, QEvent* evenement) {
  // Each move of any panel leads to a new look at all five, since the one that moved away may have
  // left another in view. The event is then passed on, never swallowed.
  if (evenement->type() == QEvent::Move) {
    bool panneau = false;
    for (int i = 1; i <= 5; ++i) panneau = panneau || EnVue(i);
    for (QWidget* w : m_listeSources) w->setVisible(!panneau);
  }
  return QWidget::eventFilter(objet, evenement);
}

void FormAssistImportSoc::CacherCadres() {
  for (int i = 1; i <= 5; ++i) Montrer(i, kHorsVue);
}

// The position is tested and not isVisible(), because a parked panel is still visible for Qt. Both
// sides are in pixels.
bool FormAssistImportSoc::EnVue(int numero) const { return Cadre(numero)->x() <= Twips::VersPixels(kLimiteEnVue); }

void FormAssistImportSoc::Precedent() {
  CacherCadres();
  // AfficherResultat hid this button; without this line the user could go back to the list but not
  // start another import.
  m_suivant->show();
  m_panneauOuvert = false;
}

void FormAssistImportSoc::AfficherResultat(int gaucheTwips) {
  Montrer(4, gaucheTwips);
  // The run is over, so the step cannot be launched again from the result panel. Precedent brings
  // the button back.
  m_suivant->hide();
}

// For the sources that have a panel, the first click prepares it and brings it into view, and the
// next one acts on what it holds. Changing the source or going back with Precedent clears
// m_panneauOuvert.
void FormAssistImportSoc::Suivant() {
  // A panel that another screen has shown counts as shown: its boxes hold
  // what that screen filled, which a first step would empty.
  auto ouvert = [this](int cadre) { return m_panneauOuvert || EnVue(cadre); };
  switch (SourceChoisie()) {
    case 0:
      Fenetres::AuPremierPlan(QString::fromLatin1(NomsImport::FormRepriseCSV::Nom));
      return;
    case 7:
      if (!ouvert(1)) {
        Montrer(1, 750);
        m_panneauOuvert = true;
      } else {
        // The count of the run is the result panel's: without it the user
        // would see no outcome. An empty paste only asks for one.
        BoitesEcrans::Ecrire(this, QString::fromLatin1(N::Resultat), QString());
        IntegrerListeEmails(*this);
        if (!BoitesEcrans::Lire(this, QString::fromLatin1(N::Resultat)).isEmpty()) AfficherResultat(860);
      }
      return;
    // Here the button only opens the panel: the import starts from the panel's own two buttons, so
    // further clicks change nothing.
    case 3:
      if (!ouvert(2)) {
        Montrer(2, 360);
        m_panneauOuvert = true;
      }
      return;
    case 2:
      SuivantMailsOutlook();
      return;
    case 1:
      if (!ouvert(3)) {
        for (const char* boite : {N::BoiteNom, N::Prenom, N::Email})
          BoitesEcrans::Ecrire(this, QString::fromLatin1(boite), QString());
        // This box belongs to Frame1 and is not shown by the manual panel, yet it is set here so
        // that the category is in place before the creation runs.
        BoitesEcrans::Ecrire(this, QString::fromLatin1(N::Categorie), QStringLiteral("CREATION MANUELLE"));
        Montrer(3, 560);
        m_panneauOuvert = true;
      } else {
        SuivantSaisie();
      }
      return;
    case 5:
      SuivantVCard();
      return;
    case 4:
      Fenetres::AuPremierPlan(QString::fromLatin1(NomsParametres::FormParametres::Nom));
      Fenetres::Appeler(QString::fromLatin1(NomsParametres::FormParametres::Nom),
                        NomsParametres::FormParametres::AfficherParam, 10);
      return;
    default:
      return;
  }
}

// Relies on the panel's position alone, without m_panneauOuvert, so a panel placed by
// SourceMailsOutlook goes to the import at the first click.
void FormAssistImportSoc::SuivantMailsOutlook() {
  if (!EnVue(5)) {
    Montrer(5, 840);
    return;
  }
  bool nombre = false;
  const int jours = BoitesEcrans::Lire(this, QStringLiteral("NbJours")).trimmed().toInt(&nombre);
  // "2" and "0" are accepted; an empty box, "abc" and "-1" stop here with the message, and the
  // panel stays open for a correction.
  if (!nombre || jours < 0) {
    AfficherMessage(QStringLiteral("Le nombre de jours doit être un nombre entier."), 0);
    return;
  }
  ImporterMailsOutlook(jours, BoitesEcrans::Lire(this, QStringLiteral("Dossier")));
  {
    // The block limits how long the changed setting lasts: the old value is back at its closing
    // brace, before the result is announced. The box is checked only when the mail screen is not
    // loaded.
    RestaurationCoche creation(kCreationProspects);
    if (!Fenetres::FormChargee(QString::fromLatin1(NomsMail::FormMessagerie::Nom))) creation.Cocher();
    const QString recup = QString::fromLatin1(NomsMail::FormRecupMails::Nom);
    Fenetres::Charger(recup);
    Fenetres::Appeler(recup, NomsMail::FormRecupMails::MAJbaseCourrier);
  }
  BoitesEcrans::Ecrire(this, QString::fromLatin1(N::Info), QStringLiteral("Intégration terminée"));
  Q_EMIT Notificateur::Instance().SocieteModifiee(0);
  AfficherResultat(860);
}

void FormAssistImportSoc::SuivantSaisie() {
  if (BoitesEcrans::Lire(this, QStringLiteral("RaisonSociale")).isEmpty()) {
    AfficherMessage(QStringLiteral("Contenu insuffisant"), 0);
    return;
  }
  const QString resultat = QString::fromLatin1(N::Resultat);
  // The result box is the only answer taken from CreerSocieteSaisie. It is emptied first, so that
  // text found in it afterwards must come from this run, and an empty box means that nothing was
  // created.
  BoitesEcrans::Ecrire(this, resultat, QString());
  CreerSocieteSaisie(*this);
  // A refused creation (same name, base out of reach) keeps what was typed.
  if (BoitesEcrans::Lire(this, resultat).isEmpty()) {
    BoitesEcrans::Ecrire(this, resultat, QStringLiteral("Résultat du traitement"));
    return;
  }
  AfficherResultat(260);
  // Empties the entry boxes but neither the result nor NumSoc, which is still read below to show
  // the company.
  ViderSaisie();
  if (Principale::EcranEnCours == u"1") {
    const QString prospect = QString::fromLatin1(NomsSocietes::FormProspect::Nom);
    Fenetres::AuPremierPlan(prospect);
    const QString actions = QString::fromLatin1(NomsAgenda::FormListeActions::Nom);
    if (Fenetres::FormChargee(actions)) Fenetres::AuPremierPlan(actions);
    Fenetres::Appeler(prospect, NomsSocietes::FormProspect::AfficherItem,
                      BoitesEcrans::Lire(this, QString::fromLatin1(N::NumSoc)).toInt());
    raise();
    activateWindow();
  }
  QApplication::processEvents();
  // Must come after processEvents: the timer unloads a hidden assistant, and a tick handled inside
  // that call could otherwise do so while this method is still running.
  hide();
}

// This source has no panel: one click asks for the file, imports it and shows the result. An empty
// path, as after a cancelled dialog, leaves the assistant unchanged, and a failed import gives a
// message without the result panel.
void FormAssistImportSoc::SuivantVCard() {
  const QString fichier =
      s_choixFichier ? s_choixFichier()
                     : DialoguesFichier::OuvrirFichier(this, QStringLiteral("Sélection d'un fichier à intégrer"),
                                                       qEnvironmentVariable("HOMEPATH"), QStringLiteral("Carte de visite (*.vcf)"));
  if (fichier.isEmpty()) return;
  if (!ImporterVCard(fichier)) {
    AfficherMessage(QStringLiteral("Erreur lors de l'import de cette carte de visite"), 0);
    return;
  }
  Q_EMIT Notificateur::Instance().SocieteModifiee(0);
  AfficherResultat(860);
}

void FormAssistImportSoc::ViderSaisie() {
  for (const char* boite : kBoitesSaisie) BoitesEcrans::Ecrire(this, QString::fromLatin1(boite), QString());
  if (auto* texte = findChild<QPlainTextEdit*>(QString::fromLatin1(N::TexteAction))) {
    // Without this, clear() would emit textChanged and start LireCollage on the emptied text.
    const QSignalBlocker sansLecture(texte);
    texte->clear();
  }
}

void FormAssistImportSoc::LireCollage() {
  // Runs on every keystroke: the boxes are found once.
  if (m_boitesSaisie.isEmpty())
    for (const char* nom : kBoitesSaisie)
      m_boitesSaisie.insert(QString::fromLatin1(nom), findChild<QLineEdit*>(QString::fromLatin1(nom)));
  // toPlainText ends lines with a bare LF, hence the conversion before the text is analysed.
  const auto champs = LectureCollage::Lire(ListeEmails::AvecCRLF(m_texteAction->toPlainText()));
  if (!champs) return;
  // Only the boxes named in the result are overwritten; the others keep what the user typed. A
  // name without a box gives a null pointer and is skipped. When the analysis returns nothing, no
  // box changes.
  for (const auto& [nom, valeur] : *champs)
    if (QLineEdit* boite = m_boitesSaisie.value(nom)) boite->setText(valeur);
}

// Meant for a call from another screen. The source is checked before the panel is moved, and
// m_panneauOuvert stays unset, but at 560 twips the panel counts as in view: the next click on
// Suivant creates the company instead of emptying the contact boxes.
void FormAssistImportSoc::SaisieSimplifiee(const QString& raisonSociale) {
  if (auto* saisie = findChild<QAbstractButton*>(QString::fromLatin1(N::SourceCV_1))) saisie->setChecked(true);
  if (QWidget* cadre = Cadre(3)) cadre->move(Twips::VersPixels(560), cadre->y());
  BoitesEcrans::Ecrire(this, QStringLiteral("RaisonSociale"), raisonSociale.toUpper());
}

// Leaves the assistant as if the first click for source 2 had been made, so the next click on
// Suivant starts the mail import.
void FormAssistImportSoc::SourceMailsOutlook() {
  if (auto* option = findChild<QAbstractButton*>(QString::fromLatin1(N::SourceCV_2))) option->setChecked(true);
  if (QWidget* cadre = Cadre(5)) {
    cadre->move(Twips::VersPixels(840), cadre->y());
    cadre->show();
  }
  show();
}

// A negative source keeps the current choice. Unlike Montrer, this moves only the given panel and
// parks none of the others.
void FormAssistImportSoc::PreparerSource(int source, int cadre, int gaucheTwips) {
  if (source >= 0) {
    if (auto* option = findChild<QAbstractButton*>(QStringLiteral("SourceCV_%1").arg(source))) option->setChecked(true);
  }
  if (QWidget* panneau = Cadre(cadre)) panneau->move(Twips::VersPixels(gaucheTwips), panneau->y());
}

// Reaches the same state as the first click on Suivant for manual entry: source 1, panel 3 at 560
// twips, contact boxes emptied and category set. The next click then creates the company.
void FormAssistImportSoc::PreparerSaisieManuelle() {
  PreparerSource(1, 3, 560);
  for (const char* boite : {N::BoiteNom, N::Prenom, N::Email}) BoitesEcrans::Ecrire(this, QString::fromUtf8(boite), QString());
  BoitesEcrans::Ecrire(this, N::Categorie, QStringLiteral("CREATION MANUELLE"));
}

// The target box is the one whose changes LireCollage listens to, so the text is handled like a
// paste.
void FormAssistImportSoc::PrendreTexte(const QString& texte) { BoitesEcrans::Ecrire(this, N::TexteAction, texte); }

// The bar keeps Qt's default range of 0 to 100, so the value is a percentage; QProgressBar ignores
// one outside that range.
void FormAssistImportSoc::ProgressionContacts(int valeur) {
  if (auto* barre = findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))) barre->setValue(valeur);
}

// The categories come from the prospect screen. If it gives no answer, the variant converts to an
// empty list and the drop-down is left empty.
void FormAssistImportSoc::RemplirCategories() {
  m_listeCategories->clear();
  m_listeCategories->addItems(
      Fenetres::Demander(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::Categories)
          .toStringList());
}

void FormAssistImportSoc::Ouvrir() {
  if (const QWidget* principale = Fenetres::Instance(QString::fromLatin1(NomsShell::Principale::Nom))) {
    const QRect p = principale->frameGeometry();
    // Centres on the main window, frame included: with a left edge at 100, a width of 1200 and an
    // assistant 600 wide, the left position is 100 + 600 / 2 = 400. Without a main window, the
    // placement is left to the system.
    move(p.left() + (p.width() - width()) / 2, p.top() + (p.height() - height()) / 2);
  }
  show();
  RemplirCategories();
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::ViderRecherche);
}

// Returns a window that is already shown and has no parent, so its lifetime is up to the caller.
QWidget* NouvelAssistantCreation() {
  auto* assistant = new FormAssistImportSoc;
  assistant->Ouvrir();
  return assistant;
}
