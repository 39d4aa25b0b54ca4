/*
 * Runs the import of a workbook or text file: a file is analysed, its columns are mapped to
 * fields, a category is chosen and the records are integrated. m_etat is the state shared with the
 * Reprise logic; LireBoites copies the boxes into it before a call, and Afficher copies it back
 * afterwards. A new file, encoding or separator leads to AnalyseFichierCSV, and Integrer_Click
 * does the run. Events are processed during that run, so m_integrationEnCours bars a second one,
 * m_etat.Interruption asks for a stop and m_fermerApresRun postpones the closing of the window.
 */
#include "import/FormRepriseCSV.h"

#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "import/IntegrationClasseur.h"
#include "import/IntegrationTexte.h"
#include "import/ListeChamps.h"
#include "import/MappageReprise.h"
#include "import/NomsImport.h"
#include "platform/DialoguesFichier.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "sales/NomsVentes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

namespace N = NomsImport::FormRepriseCSV;

// The boxes hold CR LF for the logic; the text box shows "\n".
QString VersBoite(const QString& texte) { return QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QLineEdit* Boite(QWidget* parent, const char* nom) {
  auto* boite = new QLineEdit(parent);
  boite->setObjectName(QLatin1String(nom));
  return boite;
}

QToolButton* Bouton(QWidget* parent, const char* nom, const QString& texte) {
  auto* bouton = new QToolButton(parent);
  // Read as Latin-1, so nom has to be plain ASCII; an accented name such as "Intégrer" is set with
  // QStringLiteral instead.
  bouton->setObjectName(QLatin1String(nom));
  bouton->setText(texte);
  return bouton;
}

// Wait cursor for the length of a block. Qt stacks override cursors, so nested uses are possible,
// and the destructor restores the cursor on an early return or an exception too. The blocks below
// end before a message is shown, so that the message box gets the normal cursor.
class Sablier {
 public:
  Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sablier() { QApplication::restoreOverrideCursor(); }
};

// Height of a line of the mapping list, 14 pixels at 96 dpi. The item size, the overlay's height
// and the snapping in Survoler share it; with different values the overlay would drift away from
// its line.
constexpr int kLigneMappageTwips = 210;
// Distance from the overlay's top to the field list below it: 20 twips more than a line, which
// leaves a small gap.
constexpr int kEcartListeChampsTwips = 230;

}  // namespace

// While this is empty, Parcourir opens the file dialog; once set, the function supplies the file
// name in its place.
FormRepriseCSV::ChoixFichier FormRepriseCSV::s_choixFichier;

FormRepriseCSV::FormRepriseCSV(QWidget* parent) : QWidget(parent) {
  setObjectName(QLatin1String(N::Nom));
  setWindowTitle(QStringLiteral("Reprise des données depuis un fichier Excel ou texte"));
  // Closing unloads the screen: the next opening is a fresh one.
  setAttribute(Qt::WA_DeleteOnClose);
  Construire();
  resize(Twips::VersPixels(12000), Twips::VersPixels(9000));
  Fenetres::CentrerSurPrincipaleALOuverture(this);
}

void FormRepriseCSV::Construire() {
  auto* disposition = new QVBoxLayout(this);
  auto* titre = new QLabel(QStringLiteral("Importer un fichier MS Excel ou texte"), this);
  QFont gras = titre->font();
  gras.setBold(true);
  gras.setPointSizeF(gras.pointSizeF() * 1.3);
  titre->setFont(gras);
  disposition->addWidget(titre);

  auto* fichier = new QGridLayout;
  fichier->addWidget(new QLabel(QStringLiteral("Fichier à importer"), this), 0, 0);
  m_fic = Boite(this, N::Fic);
  fichier->addWidget(m_fic, 0, 1);
  auto* parcourir = new QPushButton(QStringLiteral("Parcourir..."), this);
  parcourir->setObjectName(QStringLiteral("Parcourir"));
  connect(parcourir, &QPushButton::clicked, this, &FormRepriseCSV::Parcourir);
  fichier->addWidget(parcourir, 0, 2);
  disposition->addLayout(fichier);
  disposition->addWidget(ConstruireCaracteristiques());

  m_previsu = new QPlainTextEdit(this);
  m_previsu->setObjectName(QLatin1String(N::Previsu));
  m_previsu->setLineWrapMode(QPlainTextEdit::NoWrap);
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  m_previsu->setFont(fixe);
  disposition->addWidget(m_previsu, 2);

  auto* bas = new QGridLayout;
  auto* titresMappage = new QHBoxLayout;
  titresMappage->addWidget(new QLabel(QStringLiteral("Correspondance des champs"), this));
  titresMappage->addStretch();
  titresMappage->addWidget(new QLabel(QStringLiteral("Correspondance pour le champ : "), this));
  m_champSurvole = new QLabel(this);
  m_champSurvole->setObjectName(QStringLiteral("ChampSurvole"));
  titresMappage->addWidget(m_champSurvole);
  bas->addLayout(titresMappage, 0, 0);
  m_mappage = new QListWidget(this);
  m_mappage->setObjectName(QLatin1String(N::Mappage));
  // The fixed font keeps the parts of the mapping lines aligned from one line to the next.
  m_mappage->setFont(fixe);
  m_mappage->setUniformItemSizes(true);
  // Without tracking, move events come only while a button is held, and the overlay could not
  // follow the pointer. In a scroll area the viewport receives the mouse events, hence the filter
  // on it and not on the list.
  m_mappage->setMouseTracking(true);
  m_mappage->viewport()->setMouseTracking(true);
  m_mappage->viewport()->installEventFilter(this);
  // The overlay is placed over one line, so after scrolling it would sit on another. The two
  // widgets are created later, by ConstruireSuperpositions, but the list is still empty until then
  // and has nothing to scroll.
  connect(m_mappage->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    m_listeChamps->hide();
    m_frame1->hide();
  });
  bas->addWidget(m_mappage, 1, 0, 3, 1);
  bas->addWidget(ConstruireCategories(), 1, 1);

  auto* options = new QLabel(QStringLiteral("Options"), this);
  options->setObjectName(QStringLiteral("Options"));
  // A QLabel has no click signal; eventFilter recognises this one by its object name.
  options->installEventFilter(this);
  auto* image3 = Bouton(this, "Image3", QStringLiteral("…"));
  connect(image3, &QToolButton::clicked, this, &FormRepriseCSV::BasculerOptions);
  m_forceMAJ = new QCheckBox(QStringLiteral("Mettre à jour si société déjà présente"), this);
  m_forceMAJ->setObjectName(QStringLiteral("ForceMAJ"));
  m_autoriserDoublons = new QCheckBox(QStringLiteral("Autoriser la création de contacts doublons"), this);
  m_autoriserDoublons->setObjectName(QStringLiteral("AutoriserDoublons"));
  m_forceMAJ->hide();
  m_autoriserDoublons->hide();
  auto* ligneOptions = new QHBoxLayout;
  ligneOptions->addWidget(options);
  ligneOptions->addWidget(image3);
  ligneOptions->addStretch();
  auto* colonneOptions = new QVBoxLayout;
  colonneOptions->addLayout(ligneOptions);
  colonneOptions->addWidget(m_forceMAJ);
  colonneOptions->addWidget(m_autoriserDoublons);
  colonneOptions->addStretch();
  bas->addLayout(colonneOptions, 2, 1);

  auto* boutons = new QHBoxLayout;
  m_integrer = new QPushButton(QStringLiteral("Intégrer"), this);
  m_integrer->setObjectName(QStringLiteral("Intégrer"));
  connect(m_integrer, &QPushButton::clicked, this, &FormRepriseCSV::Integrer_Click);
  m_interrompre = new QPushButton(QStringLiteral("Interrompre"), this);
  m_interrompre->setObjectName(QStringLiteral("Interrompre"));
  m_interrompre->hide();
  // The click gets here through the events processed during the run. It just raises the flag; the
  // run itself ends in Integrer_Click, which then hides this button.
  connect(m_interrompre, &QPushButton::clicked, this, [this] { m_etat.Interruption = true; });
  m_label1 = new QLabel(this);
  m_label1->setObjectName(QStringLiteral("Label1"));
  m_progression = new QProgressBar(this);
  m_progression->setObjectName(QStringLiteral("ProgressBar1"));
  m_progression->setRange(0, 100);
  m_progression->setValue(0);
  m_progression->hide();
  boutons->addWidget(m_label1);
  boutons->addWidget(m_progression, 1);
  boutons->addWidget(m_integrer);
  boutons->addWidget(m_interrompre);
  bas->addLayout(boutons, 3, 1);
  bas->setColumnStretch(0, 3);
  bas->setColumnStretch(1, 1);
  disposition->addLayout(bas, 2);
  m_compteRendu = new QPlainTextEdit(this);
  m_compteRendu->setObjectName(QStringLiteral("CompteRendu"));
  m_compteRendu->setReadOnly(true);
  m_compteRendu->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_compteRendu->setPlaceholderText(QStringLiteral("Compte rendu de l'intégration"));
  disposition->addWidget(m_compteRendu, 1);
  // Made last and left out of the layouts: these widgets float over the others and are positioned
  // when they open.
  ConstruireSuperpositions();
}

QWidget* FormRepriseCSV::ConstruireCaracteristiques() {
  auto* caracteristiques = new QGroupBox(QStringLiteral("Caractéristiques"), this);
  auto* grille = new QGridLayout(caracteristiques);
  m_sepCols = Boite(caracteristiques, N::SepCols);
  m_sepCols->setToolTip(QStringLiteral(
      "Saisir le caractère de séparation , tab pour tabulation et  RC pour retour chariot(Entrée))"));
  m_nbCols = Boite(caracteristiques, N::NbCols);
  m_enteteCols = Boite(caracteristiques, N::EnteteCols);
  // Read-only, because the header setting is "Oui" or "Non" and is picked in ListeEntete.
  m_enteteCols->setReadOnly(true);
  m_image4 = Bouton(caracteristiques, "Image4", QStringLiteral("▾"));
  m_valideSP = new QPushButton(QStringLiteral("Remapper"), caracteristiques);
  m_valideSP->setObjectName(QStringLiteral("ValideSP"));
  // Shown once the separator, the number of columns or the header has been changed, since the
  // mapping on screen then no longer matches the settings.
  m_valideSP->hide();
  grille->addWidget(new QLabel(QStringLiteral("Séparateur"), caracteristiques), 0, 0);
  grille->addWidget(m_sepCols, 0, 1);
  grille->addWidget(new QLabel(QStringLiteral("Nombre de colonnes"), caracteristiques), 0, 2);
  grille->addWidget(m_nbCols, 0, 3);
  grille->addWidget(new QLabel(QStringLiteral("Entête"), caracteristiques), 0, 4);
  grille->addWidget(m_enteteCols, 0, 5);
  grille->addWidget(m_image4, 0, 6);
  grille->addWidget(m_valideSP, 0, 7);
  m_encodage = new QComboBox(caracteristiques);
  m_encodage->setObjectName(QStringLiteral("Encodage"));
  // The items are the names given by NomEncodage: Afficher selects one by that text and the
  // handler below turns it back into an encoding, so other captions would break both.
  m_encodage->addItems({Reprise::NomEncodage(Reprise::Encodage::Utf8),
                        Reprise::NomEncodage(Reprise::Encodage::Windows1252)});
  m_encodage->setToolTip(QStringLiteral("Jeu de caractères du fichier texte, reconnu à l'analyse"));
  grille->addWidget(new QLabel(QStringLiteral("Encodage"), caracteristiques), 1, 0);
  grille->addWidget(m_encodage, 1, 1, 1, 3);
  // A choice of encoding reads the file again in it.
  connect(m_encodage, &QComboBox::activated, this, [this](int index) {
    Reprise::Encodage choisi;
    if (!Reprise::LireNomEncodage(m_encodage->itemText(index), &choisi)) return;
    // LireBoites does not read this list, so the choice has to be in m_etat before the analysis
    // starts.
    m_etat.EncodageFic = choisi;
    m_etat.EncodageModifie = true;
    AnalyseFichierCSV();
  });

  // textEdited reports typing but not setText, so Afficher can fill the box without bringing up
  // "Remapper". The same holds for the number of columns and the category.
  connect(m_sepCols, &QLineEdit::textEdited, this, [this] {
    // MappageReprise is a short-lived object working on m_etat, which keeps the result between
    // calls. The typed text itself enters m_etat later, through LireBoites.
    Reprise::MappageReprise(m_etat).SeparateurSaisi();
    m_valideSP->show();
  });
  connect(m_nbCols, &QLineEdit::textEdited, this, [this] {
    Reprise::MappageReprise(m_etat).NbColsSaisi();
    m_valideSP->show();
  });
  connect(m_valideSP, &QPushButton::clicked, this, &FormRepriseCSV::ValiderSeparateur);
  connect(m_image4, &QToolButton::clicked, this, [this] {
    m_listeEntete->setVisible(m_listeEntete->isHidden());
    if (m_listeEntete->isVisible()) {
      // The list is a child of the window, so the point under the button is converted to the
      // window's coordinates.
      m_listeEntete->move(DansLaFenetre(m_image4->mapTo(this, QPoint(0, m_image4->height())), m_listeEntete->size()));
      m_listeEntete->raise();
    }
  });
  return caracteristiques;
}

QWidget* FormRepriseCSV::ConstruireCategories() {
  auto* categories = new QGroupBox(QStringLiteral("Sélection d'une catégorie"), this);
  auto* grille = new QGridLayout(categories);
  m_categorie = Boite(categories, N::Categorie);
  m_categorieTrouvee = Boite(categories, N::CategorieTrouvee);
  // Wide enough for a category name in the window's default size.
  for (QLineEdit* boite : {m_categorie, m_categorieTrouvee}) {
    boite->setMinimumWidth(Twips::VersPixels(2400));
    boite->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  auto* image2 = Bouton(categories, "Image2", QStringLiteral("▾"));
  connect(image2, &QToolButton::clicked, this, &FormRepriseCSV::BasculerCategories);
  // Typing a category by hand closes the list offered for picking one.
  connect(m_categorie, &QLineEdit::textEdited, this, [this] { m_listeCategories->hide(); });
  grille->addWidget(new QLabel(QStringLiteral("Catégorie"), categories), 0, 0);
  grille->addWidget(m_categorie, 0, 1);
  grille->addWidget(image2, 0, 2);
  grille->addWidget(new QLabel(QStringLiteral("Catégorie trouvée"), categories), 1, 0);
  grille->addWidget(m_categorieTrouvee, 1, 1);
  return categories;
}

// The lists that open over the screen and the overlay of the mapping list.
void FormRepriseCSV::ConstruireSuperpositions() {
  m_listeEntete = new QListWidget(this);
  m_listeEntete->setObjectName(QStringLiteral("ListeEntete"));
  m_listeEntete->addItems({QStringLiteral("Oui"), QStringLiteral("Non")});
  m_listeEntete->setFixedSize(Twips::VersPixels(900), Twips::VersPixels(600));
  m_listeEntete->hide();
  connect(m_listeEntete, &QListWidget::itemClicked, this, [this](QListWidgetItem* element) {
    Reprise::MappageReprise(m_etat).EnteteChoisie(element->text());
    // The box is set as well as m_etat, because the next LireBoites copies the box back and would
    // otherwise restore the old choice.
    m_enteteCols->setText(element->text());
    m_listeEntete->hide();
    m_valideSP->show();
  });

  m_listeCategories = new QListWidget(this);
  m_listeCategories->setObjectName(QStringLiteral("ListeCategories"));
  m_listeCategories->setFixedSize(Twips::VersPixels(3000), Twips::VersPixels(2500));
  m_listeCategories->hide();
  connect(m_listeCategories, &QListWidget::itemClicked, this, [this](QListWidgetItem* element) {
    m_categorie->setText(element->text());
    m_listeCategories->hide();
  });

  // The overlay laid over the right end of the mapping line under the pointer: it shows that
  // line's field and opens the list of fields to replace it.
  m_frame1 = new QFrame(this);
  m_frame1->setObjectName(QStringLiteral("Frame1"));
  m_frame1->setFrameShape(QFrame::Box);
  m_frame1->setAutoFillBackground(true);
  auto* ligne = new QHBoxLayout(m_frame1);
  ligne->setContentsMargins(2, 0, 0, 0);
  m_label2 = new QLabel(m_frame1);
  m_label2->setObjectName(QStringLiteral("Label2"));
  m_label2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_label2->installEventFilter(this);
  m_image1 = Bouton(m_frame1, "Image1", QStringLiteral("▾"));
  // Held to the height of a line, so that the button fits in the overlay.
  m_image1->setFixedHeight(Twips::VersPixels(kLigneMappageTwips));
  connect(m_image1, &QToolButton::clicked, this, &FormRepriseCSV::BasculerListeChamps);
  ligne->addWidget(m_label2, 1);
  ligne->addWidget(m_image1);
  m_frame1->setFixedSize(Twips::VersPixels(2500), Twips::VersPixels(kLigneMappageTwips));
  m_frame1->hide();

  m_listeChamps = new QListWidget(this);
  m_listeChamps->setObjectName(QLatin1String(N::ListeChamps));
  m_listeChamps->setFixedSize(Twips::VersPixels(3000), Twips::VersPixels(3600));
  m_listeChamps->hide();
  connect(m_listeChamps, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* element) { ChoisirChamp(element->text()); });
}

void FormRepriseCSV::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (m_listeChargee) return;
  // Show events recur, for instance when the window is restored, and the list is loaded once. The
  // flag is set before events are processed because one of them could start an analysis, which
  // tests it too.
  m_listeChargee = true;
  // Lets the window paint itself before the database is read.
  QCoreApplication::processEvents();
  ChargerListeChamps();
}

void FormRepriseCSV::closeEvent(QCloseEvent* evenement) {
  if (m_integrationEnCours) {
    // The run stops at its next record and the window goes then.
    m_etat.Interruption = true;
    m_fermerApresRun = true;
    // Refusing the close keeps the object alive: it is deleted on close, and Integrer_Click, which
    // is still running underneath, goes on using it. FinDeRun closes the window afterwards.
    evenement->ignore();
    return;
  }
  QWidget::closeEvent(evenement);
  Fenetres::Decharger(QLatin1String(N::Nom));
}

void FormRepriseCSV::ChargerListeChamps() {
  const std::shared_ptr<Base> base = OuvrirBase();
  // Without a database the fields stay as they were and the screen is not redrawn.
  if (!base) return;
  m_etat.ListeChamps = Reprise::ListeChamps(*base, Reprise::LibellesPersonnalises());
  Afficher();
}

// The boxes are not bound to m_etat, so this has to run before the logic reads it. The encoding is
// missing here on purpose of its handler, which writes it directly.
void FormRepriseCSV::LireBoites() {
  m_etat.Fic = m_fic->text();
  m_etat.SepCols = m_sepCols->text();
  m_etat.NbCols = m_nbCols->text();
  m_etat.EnteteCols = m_enteteCols->text();
  m_etat.Categorie = m_categorie->text();
  m_etat.CategorieTrouvee = m_categorieTrouvee->text();
}

// Overwrites the boxes with m_etat, so text typed since the last LireBoites is lost. Callers that
// must keep it read the boxes first.
void FormRepriseCSV::Afficher() {
  m_fic->setText(m_etat.Fic);
  m_sepCols->setText(m_etat.SepCols);
  m_nbCols->setText(m_etat.NbCols);
  m_enteteCols->setText(m_etat.EnteteCols);
  m_categorie->setText(m_etat.Categorie);
  m_categorieTrouvee->setText(m_etat.CategorieTrouvee);
  m_previsu->setPlainText(VersBoite(m_etat.Previsu));
  // ReglagesTexte governs the separator, the encoding and the header choice together; the number
  // of columns stays editable either way.
  m_sepCols->setEnabled(m_etat.ReglagesTexte);
  m_encodage->setEnabled(m_etat.ReglagesTexte);
  // Setting the text from code does not emit activated, so displaying the encoding does not start
  // another analysis.
  m_encodage->setCurrentText(Reprise::NomEncodage(m_etat.EncodageFic));
  m_image4->setEnabled(m_etat.ReglagesTexte);
  m_valideSP->setVisible(m_etat.ValideSPVisible);
  m_listeChamps->clear();
  m_listeChamps->addItems(m_etat.ListeChamps);
  // After an analysis the mapping is shown from its first line.
  AfficherMappage(0);
}

// Rebuilds the list from m_etat.Mappage. premiereVisible is a scroll bar value, which for this
// list counts lines by default and not pixels; ChoisirChamp passes the value from before the
// rebuild so that the list does not jump.
void FormRepriseCSV::AfficherMappage(int premiereVisible) {
  m_mappage->clear();
  const QSize taille(0, Twips::VersPixels(kLigneMappageTwips));
  for (const QString& ligne : m_etat.Mappage) {
    auto* element = new QListWidgetItem(ligne, m_mappage);
    element->setSizeHint(taille);
  }
  m_mappage->verticalScrollBar()->setValue(premiereVisible);
  // No line is current until the pointer passes over one; ChoisirChamp takes the current line as
  // the one to change.
  m_mappage->setCurrentRow(-1);
}

void FormRepriseCSV::AnalyseFichierCSV() {
  if (!m_listeChargee) {
    m_listeChargee = true;
    ChargerListeChamps();
  }
  LireBoites();
  QString erreur, avis;
  {
    Sablier sablier;
    // Lets the screen repaint before the analysis, which blocks it until it returns.
    QCoreApplication::processEvents();
    // Analyser works on m_etat directly. An empty return value means success; avis is a separate
    // notice, shown at the end, once the window displays the new state.
    erreur = Reprise::AnalyseFichier(m_lecteurClasseur).Analyser(m_etat, &avis);
  }
  if (!erreur.isEmpty()) AfficherMessage(erreur, 0);
  Afficher();
  // A file analysed can be integrated, also after an earlier run.
  if (erreur.isEmpty() && !m_etat.Fic.isEmpty()) m_integrer->show();
  if (!avis.isEmpty()) AfficherMessage(avis, 0);
}

void FormRepriseCSV::Integrer_Click() {
  // The button stays visible during a run: a second click is ignored.
  if (m_integrationEnCours) return;
  LireBoites();
  // A workbook is integrated row by row from its sheet.
  const bool classeur = Reprise::EstClasseur(m_etat.Fic);
  // One of the two is enough: a category typed by the user or one found in the file. With neither,
  // the list of existing categories opens for a choice and nothing is started.
  if (m_etat.Categorie.isEmpty() && m_etat.CategorieTrouvee.isEmpty()) {
    AfficherMessage(Reprise::kTexteCategorieManquante, 0);
    LireCategories();
    if (m_listeCategories->count() > 0) {
      m_listeCategories->move(
          DansLaFenetre(m_categorie->mapTo(this, QPoint(0, m_categorie->height())), m_listeCategories->size()));
      m_listeCategories->show();
      m_listeCategories->raise();
    }
    m_categorie->setFocus();
    return;
  }
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Raised after the last early return, since from here on FinDeRun is what lowers it.
  m_integrationEnCours = true;
  // A stop asked during an earlier run is not this run's.
  m_etat.Interruption = false;
  // Its destructor ends the run on every way out of the method, an exception included. The flag
  // falls first, or closeEvent would refuse again; the close is queued so that it happens after
  // Integrer_Click has returned and no longer uses the window.
  struct FinDeRun {
    FormRepriseCSV& ecran;
    ~FinDeRun() {
      ecran.m_integrationEnCours = false;
      if (ecran.m_fermerApresRun) QMetaObject::invokeMethod(&ecran, &QWidget::close, Qt::QueuedConnection);
    }
  } finDeRun{*this};

  m_categorie->setText(TraitementChaines::NormaliserTexte(m_etat.Categorie));
  m_interrompre->show();
  m_listeCategories->hide();
  m_label1->setText(QStringLiteral("0"));
  m_progression->setValue(0);
  m_progression->show();
  Reprise::ReglagesIntegration reglages;
  reglages.forceMAJ = m_forceMAJ->isChecked();
  reglages.autoriserDoublons = m_autoriserDoublons->isChecked();
  reglages.utilisateur = Principale::Utilisateur();
  // Without these calls a click on "Interrompre" or on the window's close button would wait until
  // the run is over.
  reglages.pomper = [] { QCoreApplication::processEvents(); };
  reglages.progression = [this](int compte, double part) {
    m_label1->setText(u' ' + QString::number(compte));
    // part is a fraction of 1, and adding 0.5 rounds it to the nearest percent: 0.256 gives 25.6 +
    // 0.5 = 26.1, cut to 26.
    m_progression->setValue(static_cast<int>(part * 100.0 + 0.5));
  };
  reglages.patienter = [this] { m_label1->setText(QStringLiteral("Veuillez patienter...")); };
  Reprise::ResultatIntegration resultat;
  {
    Sablier sablier;
    resultat = classeur ? Reprise::IntegrerClasseur(*base, m_etat, reglages)
                        : Reprise::IntegrerTexte(*base, m_etat, reglages);
  }
  // Replaces the normalised text put in the box at the start with what m_etat holds after the run.
  m_categorie->setText(m_etat.Categorie);
  switch (resultat.issue) {
    case Reprise::IssueIntegration::Terminee:
      // The last argument asks for the closing message, which a text file gets and a workbook does
      // not.
      TerminerIntegration(resultat.traites, resultat.compteRendu, !classeur);
      break;
    case Reprise::IssueIntegration::Interrompue:
      m_interrompre->hide();
      // No message when the stop comes from closing the window, which would otherwise wait for an
      // answer before it goes. The file name and the "Intégrer" button stay, so the run can be
      // started again.
      if (!m_fermerApresRun) AfficherMessage(resultat.message, 0);
      Fenetres::Appeler(QLatin1String(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
      break;
    default:
      AfficherMessage(resultat.message, 0);
      break;
  }
}

void FormRepriseCSV::TerminerIntegration(int traites, const QString& compteRendu, bool message) {
  {
    Sablier sablier;
    // The mailing screen is unloaded and the cache emptied before the company list is rebuilt, so
    // that the list is read after the import.
    Fenetres::Decharger(QLatin1String(NomsVentes::FormMailing::Nom));
    Fichiers::ViderCache();
    Fenetres::Appeler(QLatin1String(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
  }
  m_compteRendu->setPlainText(VersBoite(compteRendu));
  // The end of a sheet shows no message.
  if (message) AfficherMessage(QStringLiteral("traitement terminé"), 0);
  if (message && traites > 0) Fichiers::ViderCache();
  // Together with the emptied file name, this keeps a second click from integrating the same file
  // again. A later successful analysis shows the button again.
  m_integrer->hide();
  m_interrompre->hide();
  m_etat.Fic.clear();
  // The box and m_etat.Fic are cleared together, because LireBoites and Afficher each copy one
  // over the other.
  m_fic->clear();
}

// Supplies the mouse reactions that the mapping list and the two labels have no signals for. The
// events are passed on to the base class and not swallowed, so the list still handles its own
// clicks.
bool FormRepriseCSV::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_mappage->viewport()) {
    if (evenement->type() == QEvent::MouseMove) Survoler(static_cast<QMouseEvent*>(evenement)->position().toPoint().y());
    if (evenement->type() == QEvent::MouseButtonPress) m_listeChamps->hide();
  } else if (objet == m_label2 && evenement->type() == QEvent::MouseButtonRelease) {
    BasculerListeChamps();
  } else if (objet->objectName() == u"Options" && evenement->type() == QEvent::MouseButtonRelease) {
    BasculerOptions();
  }
  return QWidget::eventFilter(objet, evenement);
}

// The overlay follows the line under the pointer and shows its field.
void FormRepriseCSV::Survoler(int y) {
  // While the list of fields is open the overlay and the current line stay put, so the field
  // picked goes to the line it was opened for.
  if (m_listeChamps->isVisible()) return;
  const int hauteur = Twips::VersPixels(kLigneMappageTwips);
  const int premiere = m_mappage->verticalScrollBar()->value();
  const int ligne = Reprise::LigneSousPointeur(y, premiere);
  const QPoint origine = m_mappage->viewport()->mapTo(this, QPoint(0, 0));
  // The integer division snaps the overlay to the top of a line: with lines of 14 pixels, y = 37
  // gives 37 / 14 = 2 and a top at 28. Horizontally it ends at the viewport's right edge.
  m_frame1->move(origine.x() + m_mappage->viewport()->width() - m_frame1->width(), origine.y() + (y / hauteur) * hauteur);
  // Below the last line the number reaches or passes the count. The text is then empty, the
  // current line is left alone and the overlay is hidden.
  const QString texte = ligne < m_mappage->count() ? m_mappage->item(ligne)->text() : QString();
  m_label2->setText(Reprise::MappageReprise::ChampDeLaLigne(texte));
  m_champSurvole->setText(texte.left(28).trimmed());
  if (ligne < m_mappage->count()) m_mappage->setCurrentRow(ligne);
  m_frame1->setVisible(!texte.isEmpty());
  m_frame1->raise();
}

// The place of a list that opens at a point, moved left or up as far as it
// takes to stay inside the window.
QPoint FormRepriseCSV::DansLaFenetre(QPoint point, QSize taille) const {
  // With a window 800 wide and a list 200 wide, x = 700 becomes 600. If the list is wider than the
  // window the difference is negative and the outer max gives 0, so the left edge stays in view;
  // the height works the same way.
  return QPoint(std::max(0, std::min(point.x(), width() - taille.width())),
                std::max(0, std::min(point.y(), height() - taille.height())));
}

void FormRepriseCSV::BasculerListeChamps() {
  if (m_listeChamps->isVisible()) {
    m_listeChamps->hide();
    return;
  }
  int haut = m_frame1->y() + Twips::VersPixels(kEcartListeChampsTwips);
  // The list flips above the overlay when it would pass the bottom. At 96 dpi, in a window 600
  // high, an overlay at 400 gives 400 + 15 + 240 = 655, so the list opens at 400 - 240 = 160.
  if (haut + m_listeChamps->height() > height()) haut = m_frame1->y() - m_listeChamps->height();
  m_listeChamps->move(m_frame1->x(), haut);
  m_listeChamps->show();
  m_listeChamps->raise();
}

void FormRepriseCSV::ChoisirChamp(const QString& element) {
  m_listeChamps->hide();
  // Taken before AfficherMappage empties the list, which loses the scroll position.
  const int premiere = m_mappage->verticalScrollBar()->value();
  LireBoites();
  // The row is the one Survoler made current. LireBoites has run first because the category boxes
  // are rewritten from m_etat below, and a category just typed would be lost. When false comes
  // back, the screen is left as it is.
  if (!Reprise::MappageReprise(m_etat).ChoisirChamp(m_mappage->currentRow(), element)) return;
  m_categorie->setText(m_etat.Categorie);
  m_categorieTrouvee->setText(m_etat.CategorieTrouvee);
  AfficherMappage(premiere);
}

void FormRepriseCSV::ValiderSeparateur() {
  LireBoites();
  // A value returned is the text of the refusal. "Remapper" then stays visible and no analysis is
  // made, so the user can correct the entry and try again.
  if (const auto refus = Reprise::MappageReprise(m_etat).ValiderSeparateur()) {
    AfficherMessage(*refus, 0);
    return;
  }
  // Needed before the analysis, whose LireBoites reads this box again and would replace the value
  // left in m_etat by the validation with the text typed.
  m_sepCols->setText(m_etat.SepCols);
  m_valideSP->hide();
  AnalyseFichierCSV();
}

void FormRepriseCSV::Parcourir() {
  Fenetres::Decharger(QLatin1String(NomsImport::FormAssistImportSoc::Nom));
  QString fichier = m_fic->text();
  // A path already in the box that contains "RepriseCSV", in that exact case, is analysed at once;
  // for other paths, or an empty box, a file is asked for.
  if (!fichier.contains(u"RepriseCSV")) {
    fichier = s_choixFichier ? s_choixFichier()
                             : DialoguesFichier::OuvrirFichier(this, QStringLiteral("Sélection d'un fichier à intégrer"),
                                                               Environnement::Variable(QStringLiteral("HOMEPATH")),
                                                               QStringLiteral("Fichier de données (*.csv *.txt *.xls *.xlsx *.xlsm *.ods)"));
    // A cancelled dialog changes nothing.
    if (fichier.isEmpty()) return;
    m_fic->setText(fichier);
  }
  AnalyseFichierCSV();
  // Brings this window back to the front after the dialog and any message of the analysis.
  raise();
  activateWindow();
}

void FormRepriseCSV::LireCategories() {
  // Read once for the life of the window, so categories created by a run appear in the list after
  // the screen has been reopened.
  if (m_categoriesLues) return;
  m_categoriesLues = true;
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    Enregistrements categories =
        base->OuvrirEnregistrements(QStringLiteral("SELECT DISTINCT Categorie FROM Societes ORDER BY Categorie"));
    // A query that gives no open recordset ends the loop at once, and the list stays empty.
    for (; categories.EstOuvert() && !categories.EstFin(); categories.Suivant())
      m_listeCategories->addItem(categories.Texte(0));
  }
}

void FormRepriseCSV::BasculerCategories() {
  LireCategories();
  m_listeCategories->setVisible(m_listeCategories->isHidden());
  if (m_listeCategories->isVisible()) {
    // Placed at each opening, because the window may have been resized since the last one.
    m_listeCategories->move(
        DansLaFenetre(m_categorie->mapTo(this, QPoint(0, m_categorie->height())), m_listeCategories->size()));
    m_listeCategories->raise();
  }
}

void FormRepriseCSV::BasculerOptions() {
  // The first box decides for both, so they appear and disappear together. Hiding them does not
  // untick them: Integrer_Click reads their state whether or not they are visible.
  const bool montrer = m_forceMAJ->isHidden();
  m_forceMAJ->setVisible(montrer);
  m_autoriserDoublons->setVisible(montrer);
}

// The screen deletes itself when closed, so a caller must not keep using this pointer after that.
QWidget* NouvelEcranReprise() { return new FormRepriseCSV; }
