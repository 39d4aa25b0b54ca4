/*
 * Shows a company's statistics as monthly charts, key figures, a map and top lists, with one
 * floating frame that details whatever the mouse is over. The blocks go through Calculer, which
 * queues them and runs one at a time through m_calcul: a block's method clears or reads the
 * widgets, lets the function given to Executer fill local variables, then updates the screen from
 * them. Hovering a chart or the map records the month or zone in members, and a click on it uses
 * those members to unfold the frame and list the rows behind the figure. m_figee is the switch
 * between the two: while it is set, hovering and the timer leave the frame alone. Construire has
 * to run before Form_Load, which fills the lists and defers the first computations to the event
 * loop.
 */
#include "reporting/FormStats.h"

#include "companies/NomsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/ExportCSV.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "reporting/FenetresRapports.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"
#include "platform/Twips.h"
#include "reporting/ActionsCochees.h"
#include "reporting/CalculEcran.h"
#include "reporting/Activite.h"
#include "reporting/ChiffresCles.h"
#include "reporting/GraphiquesStats.h"
#include "reporting/ModImpression.h"
#include "reporting/Periodes.h"
#include "reporting/Repartition.h"
#include "reporting/ValeursPage.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <random>

using Twips::VersPixels;

namespace {


QLabel* Libelle(const QString& nom, const QString& texte, QWidget* parent) {
  auto* libelle = new QLabel(texte, parent);
  libelle->setObjectName(nom);
  return libelle;
}

QToolButton* Icone(const QString& nom, QStyle::StandardPixmap image, const QString& bulle, QWidget* parent) {
  auto* bouton = new QToolButton(parent);
  bouton->setObjectName(nom);
  bouton->setIcon(QApplication::style()->standardIcon(image));
  bouton->setToolTip(bulle);
  bouton->setAutoRaise(true);
  // Clicking an icon leaves the keyboard focus where it was, for instance in the Terme field.
  bouton->setFocusPolicy(Qt::NoFocus);
  return bouton;
}

QTreeWidget* Liste(const QString& nom, const QStringList& entetes, QWidget* parent) {
  auto* liste = new QTreeWidget(parent);
  liste->setObjectName(nom);
  liste->setRootIsDecorated(false);
  liste->setHeaderLabels(entetes);
  // The view takes one height for all the rows instead of measuring each, which holds as long as
  // the cells are plain text of one line.
  liste->setUniformRowHeights(true);
  return liste;
}

// The first day of a month as the frame names it: "Mars 2026".
QString NomDuMois(int mois, int annee) {
  // The French locale writes the month in lower case, hence NomPropre. mois must lie between 1 and
  // 12, as SurvolMois ensures: any other value makes an invalid date, whose text is empty.
  return TraitementChaines::NomPropre(QLocale(QLocale::French).toString(QDate(annee, mois, 1), QStringLiteral("MMMM yyyy")));
}

}  // namespace

// The folded height also serves as a state: mouseMoveEvent compares the frame's height with it to
// tell a folded frame from an open one, so folding has to use exactly this value.
int FormStats::HauteurRepliee() { return VersPixels(1000); }
int FormStats::HauteurDepliee() { return VersPixels(3200); }

FormStats::FormStats(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormStats"));
  setWindowTitle(QStringLiteral("Statistiques"));
  // Without tracking, Qt sends moves only while a button is held, and mouseMoveEvent could not
  // close the frame when the mouse merely passes over the background.
  setMouseTracking(true);
  Construire();
  Form_Load();
}

// The function registered in Construire captures this screen. It is withdrawn here so that a later
// print does not call into a destroyed object.
FormStats::~FormStats() { ActionsCochees::Definir(nullptr); }

// Builds a titled block and hands back, through contenu, the empty widget in which the caller lays
// out its controls. rafraichir is the index that the reload icon passes to Rafraichir_Click; a
// negative one, as for the activity block, leaves the icon out.
QWidget* FormStats::Bloc(const QString& nom, const QString& titre, int rafraichir, QWidget*& contenu) {
  auto* bloc = new QFrame(this);
  bloc->setObjectName(nom);
  // The selector by object name limits the border and background to the block itself. A plain
  // QFrame rule would also reach the labels inside, since QLabel derives from QFrame.
  bloc->setStyleSheet(QStringLiteral("QFrame#%1 { background: #dfe8f6; border: 1px solid #99bbe8; }").arg(nom));
  // The blocks are not the screen's background: a move over them keeps
  // the frame.
  bloc->setAttribute(Qt::WA_NoMousePropagation);
  auto* disposition = new QVBoxLayout(bloc);
  disposition->setContentsMargins(6, 4, 6, 6);
  auto* entete = new QHBoxLayout;
  auto* libelle = new QLabel(titre, bloc);
  libelle->setStyleSheet(QStringLiteral("font-weight: bold; color: #15428b;"));
  entete->addWidget(libelle, 1);
  if (rafraichir >= 0) {
    QToolButton* icone = Icone(QStringLiteral("Rafraichir%1").arg(rafraichir), QStyle::SP_BrowserReload, QStringLiteral("Actualiser"), bloc);
    connect(icone, &QToolButton::clicked, this, [this, rafraichir] { Rafraichir_Click(rafraichir); });
    entete->addWidget(icone);
  }
  disposition->addLayout(entete);
  contenu = new QWidget(bloc);
  disposition->addWidget(contenu, 1);
  return bloc;
}

void FormStats::Construire() {
  auto* grille = new QGridLayout(this);
  grille->setContentsMargins(8, 8, 8, 8);
  auto* titre = Libelle(QStringLiteral("Label1_0"), QStringLiteral("Statistiques générales et détaillées"), this);
  titre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: #15428b;"));
  grille->addWidget(titre, 0, 0, 1, 3);
  // The computation running, beside the title.
  m_calcul = new CalculEcran(this);
  grille->addWidget(m_calcul, 0, 2, Qt::AlignRight);

  // The monthly series.
  QWidget* contenu = nullptr;
  QWidget* bloc = Bloc(QStringLiteral("CadreBleu1"), QStringLiteral("Données annuelles"), 1, contenu);
  auto* series = new QGridLayout(contenu);
  series->setContentsMargins(0, 0, 0, 0);
  m_series = new GraphiqueBarres(contenu);
  m_series->setObjectName(QStringLiteral("GraphiqueSeries"));
  series->addWidget(m_series, 0, 0, 1, 2);
  auto* totaux = new QHBoxLayout;
  totaux->addWidget(Libelle(QStringLiteral("Label1_10"), QStringLiteral("Total sur 1 an : "), contenu));
  m_total1an = Libelle(QStringLiteral("Total1an"), QStringLiteral("0"), contenu);
  totaux->addWidget(m_total1an);
  totaux->addSpacing(20);
  totaux->addWidget(Libelle(QStringLiteral("Label1_13"), QStringLiteral("Total sur l'exercice :  "), contenu));
  m_totalEx = Libelle(QStringLiteral("TotalEx"), QStringLiteral("0"), contenu);
  totaux->addWidget(m_totalEx);
  totaux->addStretch(1);
  m_util1 = Libelle(QStringLiteral("Util1"), QStringLiteral("Pour tous les utilisateurs"), contenu);
  m_util1->setStyleSheet(QStringLiteral("border-left: 12px solid rgb(170, 187, 238); padding-left: 4px;"));
  m_util2 = Libelle(QStringLiteral("Util2"), QStringLiteral("Non représenté (faire sélection multiple utilisateurs)"), contenu);
  m_util2->setStyleSheet(QStringLiteral("border-left: 12px solid rgb(255, 192, 128); padding-left: 4px;"));
  totaux->addWidget(m_util1);
  totaux->addWidget(m_util2);
  series->addLayout(totaux, 1, 0, 1, 2);
  auto* options = new QGridLayout;
  for (int i = 0; i < SerieMensuelle::kSeries; ++i) {
    auto* option = new QRadioButton(SerieMensuelle::Legende(i), contenu);
    option->setObjectName(QStringLiteral("DonneeGraph%1").arg(i));
    // clicked comes only from the user's action on this button. toggled would also fire for the
    // button losing its check, and would ask for the series twice.
    connect(option, &QRadioButton::clicked, this, [this] { CalculerSeriesMensuelles(); });
    m_donneeGraph << option;
    // The options fill three rows, column by column: option 4 goes to row 1 (4 % 3), column 1 (4 /
    // 3). The position in m_donneeGraph, not in the grid, is the series number that SerieChoisie
    // returns.
    options->addWidget(option, i % 3, i / 3);
  }
  // Checking by code does not emit clicked, so no computation starts while the screen is still
  // being built.
  m_donneeGraph.first()->setChecked(true);
  series->addLayout(options, 2, 0, 1, 2);
  auto* filtres = new QGridLayout;
  filtres->addWidget(Libelle(QStringLiteral("Label1_7"), QStringLiteral(" Pour l'utilisateur : "), contenu), 0, 0);
  m_choixUtilisateurs = new QListWidget(contenu);
  m_choixUtilisateurs->setObjectName(QStringLiteral("ChoixUtilisateurs"));
  // Several users can be selected so that two can be compared. CalculerSeries takes the current
  // one and the first other selected one.
  m_choixUtilisateurs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_choixUtilisateurs->setMaximumHeight(70);
  m_choixUtilisateurs->setMaximumWidth(170);
  connect(m_choixUtilisateurs, &QListWidget::itemClicked, this, [this] { CalculerSeriesMensuelles(); });
  filtres->addWidget(m_choixUtilisateurs, 1, 0);
  filtres->addWidget(Libelle(QStringLiteral("Label1_9"), QStringLiteral(" Dont l'élément financier contient le produit :"), contenu), 0, 1);
  m_choixProduit = new QListWidget(contenu);
  m_choixProduit->setObjectName(QStringLiteral("ChoixProduit"));
  m_choixProduit->setMaximumHeight(70);
  m_choixProduit->setMaximumWidth(220);
  connect(m_choixProduit, &QListWidget::itemClicked, this, [this] { CalculerSeriesMensuelles(); });
  filtres->addWidget(m_choixProduit, 1, 1);
  filtres->addWidget(Libelle(QStringLiteral("Label1_2"), QStringLiteral(" Dont l'élément contient le terme :"), contenu), 0, 2);
  // Typing starts no computation. FiltresDe reads the text when the series is next computed, for
  // example by the block's reload icon or a click on a user.
  m_terme = new QLineEdit(contenu);
  m_terme->setObjectName(QStringLiteral("Terme"));
  filtres->addWidget(m_terme, 1, 2, Qt::AlignTop);
  series->addLayout(filtres, 3, 0, 1, 2);
  connect(m_series, &GraphiqueBarres::Survol, this, [this](int colonne, QPoint point) {
    // A frozen frame neither moves nor changes. Otherwise the frame follows the mouse even between
    // bars, where it keeps its former text. Bars count from 0 but the months drawn are values 1 to
    // 12: bar 0, the oldest month, reads m_valeursMois[1] and bar 11, the current month, reads
    // m_valeursMois[12].
    if (m_figee) return;
    MontrerInfobulle(m_series, point, VersPixels(200), VersPixels(200));
    if (colonne < 0 || colonne > 11) return;
    SurvolMois(m_series, colonne, SerieMensuelle::Legende(SerieChoisie()), m_valeursMois[colonne + 1]);
  });
  connect(m_series, &GraphiqueBarres::Clic, this, [this] { CadreBleu1_Click(); });
  grille->addWidget(bloc, 1, 0, 1, 2);

  // The key figures.
  bloc = Bloc(QStringLiteral("CadreBleu4"), QStringLiteral("Chiffres clés"), 0, contenu);
  auto* chiffres = new QGridLayout(contenu);
  chiffres->addWidget(Libelle(QStringLiteral("Label1_8"), QStringLiteral("12 mois glissants"), contenu), 0, 1);
  chiffres->addWidget(Libelle(QStringLiteral("Label1_5"), QStringLiteral("Exercice en cours"), contenu), 0, 2);
  const QStringList rangees{QStringLiteral("Chiffre Aff.  HT"), QStringLiteral("Prospects"), QStringLiteral("Clients"),
                            QStringLiteral("Créances"), QString()};
  // The loops below go row by row and so assign the indexes in the order 0, 5, 1, 6 and so on. The
  // ten places must exist beforehand for m_chiffres[index] to be valid.
  for (int i = 0; i < 10; ++i) m_chiffres << nullptr;
  for (int r = 0; r < 5; ++r) {
    chiffres->addWidget(new QLabel(rangees.at(r), contenu), r + 1, 0);
    for (int c = 0; c < 2; ++c) {
      // Indexes 0 to 4 are the rolling twelve months and 5 to 9 the fiscal year. The Clients row
      // (r = 2) gives 2 and 7, the two figures that the series fills in at opening.
      const int index = r + 5 * c;
      auto* chiffre = Libelle(QStringLiteral("ChiffreCle%1").arg(index), QString(), contenu);
      chiffre->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      chiffre->setStyleSheet(QStringLiteral("font-weight: bold; color: #15428b;"));
      chiffre->setCursor(Qt::PointingHandCursor);
      // A QLabel has no click signal; eventFilter watches the mouse release and calls
      // ChiffreCle_Click with the label's index.
      chiffre->installEventFilter(this);
      m_chiffres[index] = chiffre;
      chiffres->addWidget(chiffre, r + 1, c + 1);
    }
  }
  // Every financial document with its company: exported, printed.
  auto* elements = new QHBoxLayout;
  elements->addStretch(1);
  QToolButton* exporterTout = Icone(QStringLiteral("Image11"), QStyle::SP_DialogSaveButton, QStringLiteral("Exporter"), contenu);
  QToolButton* imprimerTout = Icone(QStringLiteral("Image12"), QStyle::SP_FileDialogDetailedView, QStringLiteral("Imprimer"), contenu);
  connect(exporterTout, &QToolButton::clicked, this, [] { ExporterCSV(ChiffresCles::RequeteElementsFinanciers()); });
  connect(imprimerTout, &QToolButton::clicked, this,
          [] { ImprimerResultat(QStringLiteral("Eléments financiers"), ChiffresCles::RequeteElementsFinanciers()); });
  elements->addWidget(exporterTout);
  elements->addWidget(imprimerTout);
  chiffres->addLayout(elements, 6, 0, 1, 3);
  grille->addWidget(bloc, 1, 2);

  // The map.
  bloc = Bloc(QStringLiteral("CadreBleu2"), QStringLiteral("Répartition géographique"), 3, contenu);
  auto* carte = new QVBoxLayout(contenu);
  carte->setContentsMargins(0, 0, 0, 0);
  m_carte = new CarteStats(contenu);
  m_carte->setObjectName(QStringLiteral("Image1"));
  carte->addWidget(m_carte, 1);
  connect(m_carte, &CarteStats::Survol, this, [this](QPointF image, QPoint point) { Image1_MouseMove(image, point); });
  connect(m_carte, &CarteStats::Clic, this, [this] { Image1_Click(); });
  grille->addWidget(bloc, 2, 0);

  // The activity.
  bloc = Bloc(QStringLiteral("CadreBleu3"), QStringLiteral("Activités individuelles"), -1, contenu);
  auto* activite = new QGridLayout(contenu);
  activite->setContentsMargins(0, 0, 0, 0);
  activite->addWidget(new QLabel(QStringLiteral("Utilisateurs"), contenu), 0, 0);
  activite->addWidget(new QLabel(QStringLiteral("Types d'actions"), contenu), 0, 1);
  m_listeUtilisateurs = new QListWidget(contenu);
  m_listeUtilisateurs->setObjectName(QStringLiteral("ListeUtilisateurs"));
  m_listeUtilisateurs->setMaximumHeight(110);
  connect(m_listeUtilisateurs, &QListWidget::itemClicked, this, [this] { CalculerActivite(); });
  activite->addWidget(m_listeUtilisateurs, 1, 0);
  m_listeActions = new QListWidget(contenu);
  m_listeActions->setObjectName(QStringLiteral("ListeActions"));
  m_listeActions->setSelectionMode(QAbstractItemView::MultiSelection);
  m_listeActions->setMaximumHeight(110);
  m_listeActions->addItems(Activite::TypesDActions(QString()));
  connect(m_listeActions, &QListWidget::itemClicked, this, [this] { CalculerActivite(); });
  activite->addWidget(m_listeActions, 1, 1);
  m_activite = new GraphiqueBarres(contenu);
  m_activite->setObjectName(QStringLiteral("GraphiqueActivite"));
  activite->addWidget(m_activite, 2, 0, 1, 2);
  activite->setRowStretch(2, 1);
  connect(m_activite, &GraphiqueBarres::Survol, this, [this](int colonne, QPoint point) {
    if (m_figee) return;
    MontrerInfobulle(m_activite, point, VersPixels(200), VersPixels(200));
    if (colonne < 0 || colonne > 11) return;
    SurvolMois(m_activite, colonne, QStringLiteral("Nombre d'actions"), m_nbActions[colonne + 1]);
  });
  connect(m_activite, &GraphiqueBarres::Clic, this, [this] { CadreBleu3_Click(); });
  grille->addWidget(bloc, 2, 1);
  // The print of a list titled "Nombre d'actions" keeps the ticked types.
  ActionsCochees::Definir([this] { return ActionsCochees(); });

  // The top lists.
  bloc = Bloc(QStringLiteral("CadreBleu5"), QStringLiteral("TOP produits"), 2, contenu);
  auto* tops = new QVBoxLayout(contenu);
  tops->setContentsMargins(0, 0, 0, 0);
  tops->addWidget(new QLabel(QStringLiteral("HT hors remises"), contenu));
  m_listView1 = Liste(QStringLiteral("ListView1"), {QStringLiteral("Article"), QStringLiteral("Montant")}, contenu);
  tops->addWidget(m_listView1, 1);
  auto* entete = new QHBoxLayout;
  auto* clients = Libelle(QStringLiteral("Label1_6"), QStringLiteral("Top clients"), contenu);
  clients->setStyleSheet(QStringLiteral("font-weight: bold; color: #15428b;"));
  entete->addWidget(clients, 1);
  QToolButton* rafraichir4 = Icone(QStringLiteral("Rafraichir4"), QStyle::SP_BrowserReload, QStringLiteral("Actualiser"), contenu);
  connect(rafraichir4, &QToolButton::clicked, this, [this] { Rafraichir_Click(4); });
  entete->addWidget(rafraichir4);
  tops->addLayout(entete);
  m_listView2 = Liste(QStringLiteral("ListView2"), {QStringLiteral("Article"), QStringLiteral("Montant")}, contenu);
  connect(m_listView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ListView2_ItemClick(item); });
  tops->addWidget(m_listView2, 1);
  grille->addWidget(bloc, 2, 2);
  grille->setRowStretch(1, 3);
  grille->setRowStretch(2, 4);
  grille->setColumnStretch(0, 3);
  grille->setColumnStretch(1, 3);
  grille->setColumnStretch(2, 2);
  // No smaller than its blocks need: below that they would overlap.

  // The detail frame, over everything.
  m_infobulle = new QFrame(this);
  m_infobulle->setObjectName(QStringLiteral("Infobulle"));
  m_infobulle->setStyleSheet(QStringLiteral("QFrame#Infobulle { background: #ffffe8; border: 1px solid #7f7f5f; }"));
  // The frame lies over the screen's background, so its mouse moves would otherwise climb to
  // mouseMoveEvent, which hides a folded frame.
  m_infobulle->setAttribute(Qt::WA_NoMousePropagation);
  m_infobulle->resize(VersPixels(2775) + 100, HauteurRepliee());
  m_periodeInfobulle = Libelle(QStringLiteral("PeriodeInfobulle"), QString(), m_infobulle);
  m_periodeInfobulle->setStyleSheet(QStringLiteral("font-weight: bold;"));
  m_periodeInfobulle->setGeometry(VersPixels(75), VersPixels(60), m_infobulle->width() - 10, 18);
  m_texte = Libelle(QStringLiteral("Texte"), QString(), m_infobulle);
  m_texte->setGeometry(VersPixels(90), VersPixels(300), m_infobulle->width() - 10, 30);
  auto* instruction = Libelle(QStringLiteral("Instruction"), QStringLiteral("Cliquer pour voir le détail"), m_infobulle);
  instruction->setStyleSheet(QStringLiteral("color: #606060; font-size: 10px;"));
  instruction->setGeometry(VersPixels(90), VersPixels(765), m_infobulle->width() - 10, 14);
  m_listView3 = Liste(QStringLiteral("ListView3"), {QStringLiteral("Dt"), QStringLiteral("Tx"), QStringLiteral("Ty"), QStringLiteral("Vl")}, m_infobulle);
  // The list starts at 1020 twips, below the folded height of 1000, and the icons sit lower still
  // at 2835. Folding therefore hides them just by shortening the frame, with no show or hide of
  // each one.
  m_listView3->setGeometry(2, VersPixels(1020), m_infobulle->width() - 4, VersPixels(1785));
  connect(m_listView3, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ListView3_Click(item); });
  // A click beside the rows opens the company of the row clicked last.
  m_listView3->viewport()->installEventFilter(this);
  const int basIcones = VersPixels(2835);
  QToolButton* imprimer = Icone(QStringLiteral("Image8"), QStyle::SP_FileDialogDetailedView, QStringLiteral("Imprimer"), m_infobulle);
  QToolButton* exporter = Icone(QStringLiteral("Image10"), QStyle::SP_DialogSaveButton, QStringLiteral("Exporter"), m_infobulle);
  QToolButton* fermer = Icone(QStringLiteral("Image9"), QStyle::SP_DialogCloseButton, QStringLiteral("Fermer"), m_infobulle);
  imprimer->move(4, basIcones);
  exporter->move(30, basIcones);
  fermer->move(m_infobulle->width() - 28, basIcones);
  connect(imprimer, &QToolButton::clicked, this, [this] {
    // The query stays empty until a click on a chart or the map has filled the detail, and there
    // is then nothing to print.
    if (m_detail.Requete().isEmpty()) return;
    ImprimerResultat(CadreDetail::TitreImpression(m_periodeInfobulle->text(), m_texte->text()), m_detail.Requete(),
                     m_detail.Parametres());
  });
  connect(exporter, &QToolButton::clicked, this, [this] {
    if (!m_detail.Requete().isEmpty()) ExporterCSV(m_detail.Requete(), m_detail.Parametres());
  });
  connect(fermer, &QToolButton::clicked, this, [this] {
    // Hover handlers return at once while m_figee is set, so closing the frame must release it or
    // the charts and the map would no longer show theirs.
    m_figee = false;
    m_infobulle->hide();
  });
  m_infobulle->hide();

  m_timer1.setObjectName(QStringLiteral("Timer1"));
  m_timer1.setInterval(1000);
  connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void FormStats::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // exchange returns the former value, so the screen is placed at its first showing only. Hiding
  // and showing it again keeps the place and size the user gave it.
  if (std::exchange(m_place, true)) return;
  OccuperLaZoneDesEcrans(this);
}

void FormStats::Form_Load() {
  m_figee = false;
  m_colonneSurvolee = -1;
  TraduireForm(this);
  // Read before the dates, because the start of the fiscal year is worked out from it.
  // CalculerSeries also hands it to the computation of the totals.
  m_premierMois = Periodes::LirePremierMois();
  const QDate aujourdhui = Horloge::Maintenant().date();
  m_debutExercice = Periodes::DebutExercice(m_premierMois, aujourdhui);
  m_debutAnneeGlissante = Periodes::DebutAnneeGlissante(aujourdhui);
  m_listeActions->clearSelection();
  const QStringList mois = Periodes::LegendesMois(aujourdhui);
  m_series->DefinirLegendes(mois);
  m_activite->DefinirLegendes(mois);
  // "Tous" is row 0 of both filters. The products come after it once CalculerProduits has read
  // them. The activity's own user list has no such row: there, no current user means an empty
  // name.
  m_choixProduit->addItem(QStringLiteral("Tous"));
  m_choixUtilisateurs->addItem(QStringLiteral("Tous"));
  for (const QString& utilisateur : Principale::ListeUtilisateurs) {
    m_listeUtilisateurs->addItem(utilisateur);
    m_choixUtilisateurs->addItem(utilisateur);
  }
  // Makes "Tous" both current and selected, as FiltresDe tests the two. itemClicked comes only
  // from the mouse, so this starts no computation.
  m_choixProduit->setCurrentRow(0);
  m_choixUtilisateurs->setCurrentRow(0);
  const QString perso = Principale::Texte(QStringLiteral("NomActionPerso"));
  if (!perso.isEmpty()) m_listeActions->addItem(perso);
  m_timer1.start();
  // The blocks are read once the screen stands: it shows them running, and
  // it may be closed meanwhile.
  QTimer::singleShot(0, this, [this] { CalculsOuverture(); });
}

void FormStats::CalculsOuverture() {
  // The products first, whose list the series reads; then the blocks, unless
  // in fast mode.
  m_aCalculer << BlocCalcul::Produits;
  if (Principale::Coche(QStringLiteral("ModeRapide"))) {
    // The series is not queued in this mode, so the two totals normally still hold the "0" given
    // by Construire, and the client figures show that.
    m_chiffres[2]->setText(m_total1an->text());
    m_chiffres[7]->setText(m_totalEx->text());
  } else {
    // The new clients' counts of the series until the key figures say
    // otherwise.
    m_copierTotaux = true;
    m_aCalculer << BlocCalcul::Series << BlocCalcul::Carte << BlocCalcul::Chiffres << BlocCalcul::Tops;
  }
  // This one call runs the whole queue. Produits is already in it and is not added twice, and the
  // loop then goes on to the blocks behind it. The order matters: the product list is filled
  // before the series reads its filter.
  Calculer(BlocCalcul::Produits);
}

// Queues a block and, when nothing is running, works through the queue to its end. Calls can
// arrive while a block is being computed, from a click on a user for instance; these only leave
// their block in the queue, and the loop of the first call picks it up. This keeps m_calcul to one
// computation at a time.
void FormStats::Calculer(BlocCalcul bloc) {
  // Several requests for a waiting block make a single run. The block in progress has already left
  // the queue through takeFirst, so asking for it again does put it back.
  if (!m_aCalculer.contains(bloc)) m_aCalculer << bloc;
  if (m_enCours) {
    // Its figures would answer what the screen no longer asks.
    if (m_blocEnCours == bloc) {
      // Tells the loop that this stop is a restart. Say Series runs while Carte and Tops wait, and
      // another user is clicked: the queue becomes Carte, Tops, Series, the running one stops, the
      // flag keeps the queue from being cleared, and Series runs last with the new choice.
      m_relance = true;
      m_calcul->Arreter();
    }
    return;
  }
  m_enCours = true;
  while (!m_aCalculer.isEmpty()) {
    m_blocEnCours = m_aCalculer.takeFirst();
    const CalculEcran::Issue issue = CalculerBloc(*m_blocEnCours);
    // The screen went away during the computation, so no member may be touched after this, not
    // even m_enCours. The block methods return this outcome before using any widget for the same
    // reason.
    if (issue == CalculEcran::Issue::EcranParti) return;
    // Stopped by Interrompre, the screen's closing or a failure: the blocks
    // waiting are forgotten; stopped to start again, they wait on.
    if (issue == CalculEcran::Issue::Arretee && !std::exchange(m_relance, false)) m_aCalculer.clear();
  }
  m_blocEnCours.reset();
  m_enCours = false;
}

CalculEcran::Issue FormStats::CalculerBloc(BlocCalcul bloc) {
  switch (bloc) {
    case BlocCalcul::Produits: return CalculerProduits();
    case BlocCalcul::Series: return CalculerSeries();
    case BlocCalcul::Carte: return CalculerCarte();
    case BlocCalcul::Chiffres: return CalculerChiffres();
    case BlocCalcul::Tops: return CalculerLesTops();
    case BlocCalcul::Activite: return CalculerLActivite();
  }
  // A value that matches no case counts as finished, so the queue goes on.
  return CalculEcran::Issue::Terminee;
}

// Signal handlers use these five requests and not the block methods themselves. Calling
// CalculerSeries directly would skip the queue and could start a second computation during
// another.
void FormStats::CalculerSeriesMensuelles() { Calculer(BlocCalcul::Series); }
void FormStats::CalculerRepartition() { Calculer(BlocCalcul::Carte); }
void FormStats::CalculerChiffresCles() { Calculer(BlocCalcul::Chiffres); }
void FormStats::CalculerTops() { Calculer(BlocCalcul::Tops); }
void FormStats::CalculerActivite() { Calculer(BlocCalcul::Activite); }

CalculEcran::Issue FormStats::CalculerProduits() {
  const QDateTime maintenant = Horloge::Maintenant();
  QStringList produits;
  // The function given to Executer fills only local variables. The widgets are changed after it
  // returns, once the outcome shows that the screen is still there and the result complete.
  const CalculEcran::Issue issue = m_calcul->Executer([&produits, maintenant](Base& base) {
    const SerieMensuelle::Requete requete = SerieMensuelle::RequeteProduits(maintenant);
    for (Enregistrements e = base.OuvrirEnregistrements(requete.sql, requete.parametres); !e.EstFin(); e.Suivant())
      if (!e.Texte(0).isEmpty()) produits << e.Texte(0);
  });
  if (issue == CalculEcran::Issue::EcranParti) return issue;
  // addItems appends after "Tous", so a second complete run would list the products twice. Only
  // CalculsOuverture queues this block, and no reload icon leads to it.
  if (issue == CalculEcran::Issue::Terminee) m_choixProduit->addItems(produits);
  return issue;
}

void FormStats::Rafraichir_Click(int index) {
  switch (index) {
    case 0: CalculerChiffresCles(); break;
    case 1: CalculerSeriesMensuelles(); break;
    // Icon 2 belongs to the products and 4 to the clients, but CalculerLesTops reads both lists in
    // one computation, so either icon refreshes the two.
    case 2:
    case 4: CalculerTops(); break;
    case 3: CalculerRepartition(); break;
    default: break;
  }
}

void FormStats::Timer1_Timer() {
  // Once a second, a frame that no click has frozen goes away. The next move over a chart or the
  // map brings it back through MontrerInfobulle.
  if (!m_figee) m_infobulle->hide();
}

bool FormStats::eventFilter(QObject* objet, QEvent* evenement) {
  // A release on empty space below the rows finds no item, and the null pointer tells
  // ListView3_Click to keep the row chosen before. Releases on a row are left to the list's
  // itemClicked signal.
  if (objet == m_listView3->viewport() && evenement->type() == QEvent::MouseButtonRelease &&
      !m_listView3->itemAt(static_cast<QMouseEvent*>(evenement)->position().toPoint()))
    ListView3_Click(nullptr);
  if (evenement->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
    // For the list's viewport the cast gives null. Construire has filled the ten places of
    // m_chiffres, so null matches none of them and the index is -1.
    const int index = m_chiffres.indexOf(qobject_cast<QLabel*>(objet));
    if (index >= 0) ChiffreCle_Click(index);
  }
  return QWidget::eventFilter(objet, evenement);
}

// Reached by moves over the bare background, since the blocks and the frame do not pass theirs on.
// A folded frame closes and is released; an unfolded one stays, so that the user can cross the
// background to reach its list.
void FormStats::mouseMoveEvent(QMouseEvent* evenement) {
  QWidget::mouseMoveEvent(evenement);
  if (m_infobulle->height() == HauteurRepliee()) {
    m_infobulle->hide();
    m_figee = false;
  }
  // Forgets the last bar. Otherwise SurvolMois would take a return to the same bar for no change
  // and leave the frame's text as it was.
  m_colonneSurvolee = -1;
}

// --- The detail frame --------------------------------------------------------------

void FormStats::MontrerInfobulle(QWidget* source, QPoint point, int decalageX, int decalageY) {
  // point is in the coordinates of the chart or map, while the frame is placed in those of the
  // screen. The offset puts the frame's corner away from the mouse.
  QPoint coin = source->mapTo(this, point) + QPoint(decalageX, decalageY);
  // Kept inside the screen.
  coin.setX(std::max(0, std::min(coin.x(), width() - m_infobulle->width())));
  // With a screen 600 high and a frame of 200, a corner at 550 moves up to 400. If the frame is
  // taller than the screen the limit is negative, and the outer max keeps its top at 0.
  coin.setY(std::max(0, std::min(coin.y(), height() - m_infobulle->height())));
  m_infobulle->move(coin);
  m_infobulle->raise();
  m_infobulle->show();
}

void FormStats::Replier() { m_infobulle->resize(m_infobulle->width(), HauteurRepliee()); }

void FormStats::Deplier() {
  m_infobulle->resize(m_infobulle->width(), HauteurDepliee());
  // The frame grows downwards and may pass the bottom edge, so it is moved up when needed. Its
  // width does not change, so x can stay.
  m_infobulle->move(m_infobulle->x(), std::max(0, std::min(m_infobulle->y(), height() - m_infobulle->height())));
}

void FormStats::SurvolMois(const QWidget* graphique, int colonne, const QString& texte, qint64 valeur) {
  // Moves within one bar stop here, so the frame is neither folded nor rewritten at each of them.
  // The chart is compared too, because the same column of the other chart has another figure.
  if (colonne == m_colonneSurvolee && graphique == m_graphiqueSurvole) return;
  m_colonneSurvolee = colonne;
  m_graphiqueSurvole = graphique;
  Replier();
  const QDate aujourdhui = Horloge::Maintenant().date();
  // Column 11 is the current month and column 0 eleven months before. In March, column 0 gives 3 -
  // 11 + 0 = -8, corrected to 4, April of the year before. The lowest result is -10, in January,
  // so adding 12 once is enough.
  m_moisSurvole = aujourdhui.month() - 11 + colonne;
  m_anneeSurvolee = aujourdhui.year();
  if (m_moisSurvole < 1) {
    m_moisSurvole += 12;
    m_anneeSurvolee -= 1;
  }
  m_periodeInfobulle->setText(NomDuMois(m_moisSurvole, m_anneeSurvolee));
  // "Nombre d'actions : 6", a negative value taking the blank's place.
  m_texte->setText(texte + QStringLiteral(" :") + (valeur < 0 ? QString() : QStringLiteral(" ")) + QString::number(valeur));
}

// Fills the frame's list from a query. colonnes names the result columns to take: the first for
// the row's key, the next ones for its four texts. A -1 or an entry left out gives an empty text:
// {0, 3, 4, -1} builds the key from column 0, shows columns 3 and 4 and leaves the last two texts
// blank.
void FormStats::RemplirDetail(const QString& sql, const QVariantList& parametres, const QList<int>& colonnes) {
  m_detail.Vider();
  m_listView3->clear();
  // Stored before the base is opened, so the frame's print and export have the query even when the
  // base does not open and the list stays empty.
  m_detail.DefinirRequete(sql, parametres);
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Stored dates as the user reads them (05/03/2026 14:30:00); NULL empty.
  const auto texte = [](const Enregistrements& e, int colonne) { return colonne < 0 ? QString() : TexteValeur(e.Champ(colonne)); };
  for (Enregistrements e = base->OuvrirEnregistrements(sql, parametres); !e.EstFin(); e.Suivant()) {
    // The row number makes the key unique when the same first column comes back: 42 on the first
    // and third rows gives "42n1" and "42n3".
    const int n = m_detail.CompteurLignes() + 1;
    m_detail.AjouterLigneDetail(texte(e, colonnes.value(0, -1)) + u'n' + QString::number(n), texte(e, colonnes.value(1, -1)),
                                texte(e, colonnes.value(2, -1)), texte(e, colonnes.value(3, -1)), texte(e, colonnes.value(4, -1)));
  }
  MontrerLignesDetail();
}

int FormStats::LargeurDates() const {
  // A whole date of the frame's list, never cut to "03/12/...".
  const int texte = m_listView3->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) +
                    m_listView3->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2 + 12;
  // The designed width is a minimum; a large font makes the text measure win.
  return std::max(VersPixels(900), texte);
}

// Shows the rows held by m_detail in the same order. ListView3_Click passes a row's position to
// ChoisirLigne, so sorting the list on its own would open the wrong company. The rows are
// appended, so callers clear the list first.
void FormStats::MontrerLignesDetail() {
  QList<QTreeWidgetItem*> items;
  for (const CadreDetail::Ligne& ligne : m_detail.Lignes()) {
    auto* item = new QTreeWidgetItem(QStringList{ligne.texte} + ligne.sousTextes);
    item->setData(0, Qt::UserRole, ligne.cle);
    items << item;
  }
  m_listView3->addTopLevelItems(items);
}

// A null item comes from eventFilter, for a click beside the rows: the choice is left alone and
// the company of the row clicked last opens again.
void FormStats::ListView3_Click(QTreeWidgetItem* item) {
  if (item) m_detail.ChoisirLigne(m_listView3->indexOfTopLevelItem(item));
  // No row chosen yet: no company to open.
  if (m_detail.NumSocChoisie() == 0) return;
  Fenetres::AuPremierPlan(QString::fromLatin1(NomsSocietes::FormProspect::Nom));
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::AfficherItem,
                    m_detail.NumSocChoisie());
}

// --- The monthly series ------------------------------------------------------------

int FormStats::SerieChoisie() const {
  for (int i = 0; i < m_donneeGraph.size(); ++i)
    if (m_donneeGraph.at(i)->isChecked()) return i;
  return 0;
}

SerieMensuelle::Filtres FormStats::FiltresDe(const QString& utilisateur) const {
  SerieMensuelle::Filtres filtres;
  filtres.utilisateur = utilisateur;
  // Ctrl and a click can deselect an item that remains the current one, hence both tests. The
  // product filter then stays empty.
  if (QListWidgetItem* produit = m_choixProduit->currentItem(); produit && produit->isSelected()) filtres.produit = produit->text();
  filtres.terme = m_terme->text();
  return filtres;
}

CalculEcran::Issue FormStats::CalculerSeries() {
  const int serie = SerieChoisie();
  // Nothing of the former figures while the new ones are read.
  m_total1an->clear();
  m_totalEx->clear();
  m_series->DefinirSerie(0, {}, false);
  m_series->DefinirSerie(1, {}, false);
  // The product filter has no part in the series of companies, so its list is greyed while one of
  // them is chosen.
  m_choixProduit->setEnabled(!SerieMensuelle::EstSerieSocietes(serie));
  // The current item is the one clicked last, and it becomes the first series. "Tous" stands in
  // when there is none.
  const QString premier = m_choixUtilisateurs->currentItem() ? m_choixUtilisateurs->currentItem()->text() : QStringLiteral("Tous");
  m_util1->setText(premier);
  m_util2->setText(QStringLiteral("Non représenté"));
  // The second user compared: the first other one selected.
  QString second;
  // Goes down the list and stops at the first selected name other than the current one. With A, B
  // and C selected and C clicked last, C is compared with A, and B is left out.
  for (int i = 0; i < m_choixUtilisateurs->count() && second.isEmpty(); ++i) {
    QListWidgetItem* item = m_choixUtilisateurs->item(i);
    if (item->isSelected() && item->text() != premier) second = item->text();
  }
  // Both filters are built from the widgets before the computation starts, so a choice changed
  // during it does not mix into its figures. When no second user is selected, the second filter is
  // not used.
  const SerieMensuelle::Filtres filtres[2] = {FiltresDe(premier), FiltresDe(second)};
  const QDate debut = m_debutAnneeGlissante;
  const int premierMois = m_premierMois;
  const QDateTime maintenant = Horloge::Maintenant();
  const int nombre = second.isEmpty() ? 1 : 2;
  SerieMensuelle::Totaux totaux;
  std::array<SerieMensuelle::Valeurs, 2> valeurs{};
  const CalculEcran::Issue issue = m_calcul->Executer([&](Base& base) {
    for (int i = 0; i < nombre; ++i)
      valeurs[i] = SerieMensuelle::Calculer(base, serie, debut, maintenant, premierMois, filtres[i], totaux);
  });
  if (issue == CalculEcran::Issue::EcranParti) return issue;
  // Taken back whether the run finished or was stopped, so only the first series after opening may
  // write into the key figures. Later ones leave them to CalculerChiffres.
  const bool copier = std::exchange(m_copierTotaux, false);
  if (issue != CalculEcran::Issue::Terminee) {
    // The chart was emptied above. Resetting the values keeps the hover from showing the former
    // figures over an empty chart.
    m_valeursMois = {};
    return issue;
  }
  // The frame's detail follows the last series drawn.
  m_critereSerie = filtres[nombre - 1];
  m_valeursMois = valeurs[nombre - 1];
  for (int i = 0; i < nombre; ++i) {
    std::array<double, 12> barres{};
    for (int p = 1; p <= 12; ++p) barres[p - 1] = double(valeurs[i][p]);
    m_series->DefinirSerie(i, barres, true);
  }
  if (nombre == 2) m_util2->setText(second);
  m_total1an->setText(QString::number(totaux.unAn));
  m_totalEx->setText(QString::number(totaux.exercice));
  if (copier) {
    m_chiffres[2]->setText(m_total1an->text());
    m_chiffres[7]->setText(m_totalEx->text());
  }
  return issue;
}

// The first click freezes the frame and unfolds it with the rows of the month hovered; the next
// one releases and folds it. The month comes from SurvolMois, so the click relies on the hover
// before it.
void FormStats::CadreBleu1_Click() {
  m_figee = !m_figee;
  if (!m_infobulle->isVisible() || !m_figee) {
    Replier();
    return;
  }
  Deplier();
  const int serie = SerieChoisie();
  // m_critereSerie is the filter of the last series drawn, not what the fields say now. A term
  // typed since then does not change the rows listed under the bar.
  const SerieMensuelle::Requete detail =
      SerieMensuelle::RequeteDetail(serie, m_moisSurvole, m_debutAnneeGlissante, Horloge::Maintenant(), m_critereSerie);
  m_listView3->setColumnWidth(0, LargeurDates());
  m_listView3->setColumnWidth(1, VersPixels(900));
  m_listView3->setColumnWidth(2, VersPixels(600));
  m_listView3->setColumnWidth(3, VersPixels(1000));
  RemplirDetail(detail.sql, detail.parametres, {0, 1, 2, 3});
}

// --- The activity ------------------------------------------------------------------

QStringList FormStats::ActionsCochees() const {
  // Read by position, so the types come in the list's order whatever the order in which they were
  // ticked.
  QStringList cochees;
  for (int i = 0; i < m_listeActions->count(); ++i)
    if (m_listeActions->item(i)->isSelected()) cochees << m_listeActions->item(i)->text();
  return cochees;
}

CalculEcran::Issue FormStats::CalculerLActivite() {
  const QStringList cochees = ActionsCochees();
  // With no type ticked there is nothing to count. The chart and its counters stay as they are and
  // the queue goes on.
  if (cochees.isEmpty()) return CalculEcran::Issue::Terminee;
  const QString utilisateur = m_listeUtilisateurs->currentItem() ? m_listeUtilisateurs->currentItem()->text() : QString();
  const QDateTime maintenant = Horloge::Maintenant();
  Activite::Compteurs compteurs{};
  m_activite->DefinirSerie(0, {}, false);
  const CalculEcran::Issue issue = m_calcul->Executer(
      [&](Base& base) { compteurs = Activite::Compter(base, utilisateur, cochees, maintenant); });
  if (issue == CalculEcran::Issue::EcranParti) return issue;
  // A stopped count sets the counters to zero, in step with the chart emptied above, so hovering
  // does not show former numbers.
  m_nbActions = issue == CalculEcran::Issue::Terminee ? compteurs : Activite::Compteurs{};
  if (issue != CalculEcran::Issue::Terminee) return issue;
  // Bar i shows column i + 1 (column 0 is counted, not drawn), on a scale
  // of at least 10.
  std::array<double, 12> barres{};
  for (int i = 0; i < 12; ++i) barres[i] = double(m_nbActions[i + 1]);
  m_activite->DefinirEchelle(Activite::Echelle(m_nbActions));
  m_activite->DefinirSerie(0, barres, true);
  return issue;
}

void FormStats::CadreBleu3_Click() {
  m_figee = !m_figee;
  if (!m_infobulle->isVisible() || !m_figee) {
    Replier();
    return;
  }
  Deplier();
  const QString utilisateur = m_listeUtilisateurs->currentItem() ? m_listeUtilisateurs->currentItem()->text() : QString();
  m_listView3->setColumnWidth(0, LargeurDates());
  m_listView3->setColumnWidth(1, VersPixels(1500));
  // The rows below fill only the date and the detail, so the last two columns are shrunk to almost
  // nothing.
  m_listView3->setColumnWidth(2, VersPixels(15));
  m_listView3->setColumnWidth(3, VersPixels(15));
  m_detail.Vider();
  m_listView3->clear();
  // The print and the export take every type of the month; the print keeps
  // the ticked ones by the frame's text.
  const Activite::Requete mois = Activite::RequeteMois(utilisateur, m_moisSurvole, m_anneeSurvolee);
  m_detail.DefinirRequete(mois.sql, mois.parametres);
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // The rows come from LignesMois and not from RemplirDetail because the list keeps only the
  // ticked types, while the stored query covers them all.
  for (const Activite::LigneMois& ligne : Activite::LignesMois(*base, utilisateur, m_moisSurvole, m_anneeSurvolee, ActionsCochees()))
    m_detail.AjouterLigneDetail(ligne.cle, ligne.date, ligne.detail, QString(), QString());
  MontrerLignesDetail();
}

// --- The map -----------------------------------------------------------------------

CalculEcran::Issue FormStats::CalculerCarte() {
  QList<std::pair<QString, QString>> lignes;
  const CalculEcran::Issue issue = m_calcul->Executer([&lignes](Base& base) {
    for (Enregistrements e = base.OuvrirEnregistrements(Repartition::RequetePoints()); !e.EstFin(); e.Suivant())
      lignes.append({e.Texte(0), e.Texte(1)});
  });
  if (issue == CalculEcran::Issue::EcranParti) return issue;
  // One generator, seeded at the first map and kept for the rest of the program. A refresh goes on
  // with its sequence instead of starting it again.
  static std::mt19937 hasard{std::random_device{}()};
  // Anything but a finished computation empties the map; it does not keep the former points.
  m_carte->DefinirPoints(issue == CalculEcran::Issue::Terminee ? Repartition::Points(lignes, hasard) : QList<Repartition::Point>{});
  return issue;
}

void FormStats::Image1_MouseMove(QPointF image, QPoint point) {
  if (m_figee) return;
  // The frame is moved before the zone is known, so over a part of the map with no zone it follows
  // the mouse with its former text.
  MontrerInfobulle(m_carte, point, VersPixels(100), VersPixels(200));
  const Repartition::Survol survol = Repartition::SurvolDeCase(Repartition::CaseDuPoint(image.x(), image.y()), m_periodeInfobulle->text());
  if (survol.texte.isEmpty()) return;
  // Since the frame now shows a zone, the last bar is forgotten and going back to it writes the
  // month again.
  m_colonneSurvolee = -1;
  Replier();
  m_texte->setText(survol.texte);
  m_periodeInfobulle->setText(survol.periode);
  // Keeps the bare value for RequeteZone: "Département : 33" becomes "33". A text without this
  // prefix is used whole.
  m_zoneSurvolee = survol.texte.startsWith(QStringLiteral("Département :"))
                       ? survol.texte.mid(QStringLiteral("Département :").size()).trimmed()
                       : survol.texte;
}

void FormStats::Image1_Click() {
  m_figee = !m_figee;
  // The test is on the zone and not on the frame being visible, as it is for the charts. A click
  // therefore works even when the timer has just hidden the frame.
  if (m_zoneSurvolee.isEmpty() || !m_figee) {
    Replier();
    m_infobulle->show();
    return;
  }
  Deplier();
  const Repartition::Requete zone = Repartition::RequeteZone(m_zoneSurvolee);
  m_listView3->setColumnWidth(0, LargeurDates());
  m_listView3->setColumnWidth(1, VersPixels(1500));
  m_listView3->setColumnWidth(2, VersPixels(15));
  m_listView3->setColumnWidth(3, VersPixels(15));
  m_texte->setText(m_zoneSurvolee);
  RemplirDetail(zone.sql, zone.parametres, {0, 3, 4, -1});
  // The timer may have hidden the frame since the last move, so it is shown again. With m_figee
  // set, Timer1_Timer now leaves it open.
  m_infobulle->show();
}

// --- Key figures and top lists -----------------------------------------------------

CalculEcran::Issue FormStats::CalculerChiffres() {
  const QDate glissante = m_debutAnneeGlissante;
  const QDate exercice = m_debutExercice;
  QMap<int, QString> chiffres;
  const CalculEcran::Issue issue =
      m_calcul->Executer([&](Base& base) { chiffres = ChiffresCles::Calculer(base, glissante, exercice); });
  if (issue == CalculEcran::Issue::EcranParti) return issue;
  // A stopped computation changes nothing; a figure whose query fails or
  // sums nothing keeps its previous value.
  if (issue != CalculEcran::Issue::Terminee) return issue;
  // Only the figures present in the map are written, so a missing one keeps its text. value()
  // returns null for a key outside 0 to 9, and that entry is skipped.
  for (auto it = chiffres.begin(); it != chiffres.end(); ++it)
    if (QLabel* libelle = m_chiffres.value(it.key())) libelle->setText(it.value());
  return issue;
}

CalculEcran::Issue FormStats::CalculerLesTops() {
  // Copied before the computation, which then uses one format for both lists and reads no setting
  // while it runs.
  const QString format = Principale::FormatMontant;
  const QDateTime maintenant = Horloge::Maintenant();
  QList<ChiffresCles::LigneTop> articles, clients;
  const CalculEcran::Issue issue = m_calcul->Executer([&](Base& base) {
    articles = ChiffresCles::Articles(base, format);
    clients = ChiffresCles::Clients(base, maintenant, format);
  });
  if (issue == CalculEcran::Issue::EcranParti) return issue;
  // A stopped computation leaves the lists as they were.
  if (issue != CalculEcran::Issue::Terminee) return issue;
  const auto remplir = [](QTreeWidget* liste, const QList<ChiffresCles::LigneTop>& lignes) {
    liste->clear();
    QList<QTreeWidgetItem*> items;
    for (const ChiffresCles::LigneTop& ligne : lignes) {
      auto* item = new QTreeWidgetItem(QStringList{ligne.texte, ligne.montant});
      // The key carries the number behind the row, "n42" for 42. ListView2_ItemClick decodes it
      // with NumeroDeCle to know which company to open, so both sides must agree on this form.
      item->setData(0, Qt::UserRole, QString(u'n' + QString::number(ligne.numero)));
      item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
      items << item;
    }
    liste->addTopLevelItems(items);
    liste->resizeColumnToContents(1);
  };
  remplir(m_listView1, articles);
  remplir(m_listView2, clients);
  return issue;
}

void FormStats::ListView2_ItemClick(QTreeWidgetItem* item) {
  if (!item) return;
  m_numSocTop = CadreDetail::NumeroDeCle(item->data(0, Qt::UserRole).toString());
  // Zero stands for no company, and no screen is opened for it.
  if (m_numSocTop == 0) return;
  Fenetres::AuPremierPlan(QString::fromLatin1(NomsSocietes::FormProspect::Nom));
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::AfficherItem, m_numSocTop);
}

// Prints the list behind a key figure. index follows the numbering of m_chiffres, 0 to 4 for
// twelve months and 5 to 9 for the fiscal year. A figure without a list to print gives no value,
// and the click does nothing.
void FormStats::ChiffreCle_Click(int index) {
  const std::optional<ChiffresCles::Impression> impression = ChiffresCles::ImpressionChiffre(index, Horloge::Maintenant());
  if (impression) ImprimerResultat(impression->titre, impression->requete.sql, impression->requete.parametres);
}
