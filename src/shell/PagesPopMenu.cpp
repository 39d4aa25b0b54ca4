// The quick panel's pages: one frame per page with its entries, lists,
// boxes and pictures at their designed places.

#include "shell/FormPopMenu.h"
#include "shell/PagesPopMenu.h"

#include "core/Arbres.h"
#include "platform/Twips.h"
#include "shell/OutilsControles.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

struct Entree {
  int index;
  const char16_t* libelle;
  int haut;
};

struct PageEntrees {
  int page;
  int largeurMarqueur;
  std::initializer_list<Entree> entrees;
  std::initializer_list<int> separateurs;
};

const PageEntrees kPagesEntrees[] = {
    {1, 2865,
     {{1, u"Créer une société / un contact", 195},
      {0, u"Intégrer un fichier de contacts", 615},
      {10, u"Intégration au fil de l'eau", 1005},
      {3, u"Autres sources d'intégration", 1410},
      {13, u"Derniers messages reçus", 3570},
      {14, u"Derniers appels reçus", 3900}},
     {495, 1755}},
    {2, 2535,
     {{5, u"Créer un évènement", 195},
      {4, u"Calendrier hebdomadaire", 630},
      {16, u"Imprimer actions du jour", 2655},
      {17, u"Imprimer actions semaine", 3000},
      {7, u"Autres options ...", 3450}},
     {540, 945, 3345}},
    {3, 1980,
     {{9, u"Mailing", 210}, {8, u"Phoning", 570}, {6, u"Courrier postal", 900}, {20, u"Paramètres", 1455}, {23, u"Modèles", 1830}},
     {1290}},
    {5, 2430, {{11, u"Statistiques graphiques ", 210}, {12, u"Reporting personnalisable", 570}}, {}},
    {6, 2430,
     {{19, u"Factures", 210},
      {18, u"Propositions commerciale", 540},
      {21, u"Créer une facture", 990},
      {22, u"Créer une proposition", 1350},
      {24, u"Paramètres", 1890}},
     {855, 1740}},
    {7, 1980, {{27, u"Suivies", 210}, {28, u"Détectées", 570}}, {}},
};

constexpr const char16_t* kCases[FormPopMenu::NombreCases] = {
    u"Sociétés", u"Calendrier", u"Mailing/Phoning", u"Capture Internet", u"Statistiques",
    u"Finance",  u"Affaires",   u"Modèles",         u"Rapports",
};

const QColor kTitre(68, 102, 153);
const QColor kGris(128, 128, 128);
const QColor kSeparateur(192, 192, 192);
const QColor kMarqueur(225, 225, 225);

QRect R(int gauche, int haut, int largeur, int hauteur) { return Twips::Rectangle(gauche, haut, largeur, hauteur); }

QLabel* Titre(QFrame* page, const QString& nom, const QString& texte, const QRect& place) {
  auto* titre = new QLabel(texte, page);
  titre->setObjectName(nom);
  titre->setFont(Controles::Police(QStringLiteral("Arial"), 11.25));
  Controles::Colorer(titre, QPalette::WindowText, kTitre);
  titre->setGeometry(place);
  return titre;
}

QLabel* Image(QFrame* page, const QString& nom, const QString& fichier, const QRect& place) {
  auto* image = new QLabel(page);
  image->setObjectName(nom);
  image->setPixmap(Controles::Image(fichier));
  image->setAlignment(Qt::AlignCenter);
  image->setGeometry(place);
  image->setCursor(Qt::PointingHandCursor);
  return image;
}

// The trees' image lists: 8 a mail, 12 a call, the folders and messages of
// the inbox's saved tree among the others.
QList<QIcon> ImagesListe() {
  const QIcon dossier(Controles::Image(QStringLiteral("ListeDossier.png")));
  const QIcon document(Controles::Image(QStringLiteral("ListeDocument.png")));
  QList<QIcon> images(16, document);
  for (int i : {1, 2, 3, 6}) images[i - 1] = dossier;
  images[8 - 1] = QIcon(Controles::Image(QStringLiteral("ListeCourrier.png")));
  images[12 - 1] = QIcon(Controles::Image(QStringLiteral("ListeTelephone.png")));
  return images;
}

QTreeWidget* Arbre(QFrame* page, const QString& nom, const QRect& place, bool etroite, bool images) {
  auto* arbre = new QTreeWidget(page);
  arbre->setObjectName(nom);
  arbre->setHeaderHidden(true);
  arbre->setFrameShape(QFrame::NoFrame);
  arbre->setGeometry(place);
  arbre->setIconSize(QSize(16, 16));
  if (etroite) {
    QFont police = Controles::Police(QStringLiteral("Arial Narrow"), 9.75);
    police.setStretch(QFont::SemiCondensed);
    arbre->setFont(police);
  }
  if (images) Arbres::DefinirImages(*arbre, ImagesListe());
  arbre->setMouseTracking(true);
  return arbre;
}

}  // namespace

QFrame* FormPopMenu::NouvellePage(int page) {
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("FrameMenu_%1").arg(page));
  frame->setAutoFillBackground(true);
  Controles::Colorer(frame, QPalette::Window, Qt::white);
  frame->resize(Twips::VersPixels(PagesPopMenu::TailleFrame(page).width()),
                Twips::VersPixels(PagesPopMenu::TailleFrame(page).height()));
  frame->hide();
  frame->setMouseTracking(true);
  frame->installEventFilter(this);
  m_frameMenu[page] = frame;
  return frame;
}

void FormPopMenu::Surveiller(QWidget* controle) { controle->installEventFilter(this); }

void FormPopMenu::ConstruirePages() {
  for (int page = 1; page <= NombrePages; ++page) NouvellePage(page);
  ConstruireEntrees();
  ConstruirePagesListes();
  ConstruireChoixIcones();
}

void FormPopMenu::ConstruireEntrees() {
  for (const PageEntrees& page : kPagesEntrees) {
    QFrame* frame = m_frameMenu[page.page];
    auto* marqueur = new QLabel(frame);
    marqueur->setObjectName(QStringLiteral("ImageSel_%1").arg(page.page));
    marqueur->setAutoFillBackground(true);
    Controles::Colorer(marqueur, QPalette::Window, kMarqueur);
    marqueur->setGeometry(R(90, 165, page.largeurMarqueur, 300));
    m_imageSel[page.page] = marqueur;
    for (int haut : page.separateurs) {
      auto* trait = new QFrame(frame);
      trait->setAutoFillBackground(true);
      Controles::Colorer(trait, QPalette::Window, kSeparateur);
      trait->setGeometry(0, Twips::VersPixels(haut), frame->width(), 1);
    }
    bool premiere = true;
    for (const Entree& entree : page.entrees) {
      auto* libelle = new QLabel(QString::fromUtf16(entree.libelle), frame);
      libelle->setObjectName(QStringLiteral("Menu_%1").arg(entree.index));
      QFont police = Controles::Police(QStringLiteral("Arial"), 9);
      police.setBold(premiere);
      premiere = false;
      libelle->setFont(police);
      Controles::Colorer(libelle, QPalette::WindowText, QColor(32, 32, 32));
      libelle->setGeometry(R(150, entree.haut, page.largeurMarqueur - 90, 225));
      libelle->setCursor(Qt::PointingHandCursor);
      libelle->setMouseTracking(true);
      libelle->setProperty("index", entree.index);
      Surveiller(libelle);
      m_menu[entree.index] = libelle;
    }
  }
  const QFont grise = Controles::Police(QStringLiteral("Arial"), 8.25);
  auto* label1 = Controles::NouveauLibelle(m_frameMenu[1], QStringLiteral("Label1"), kGris, Qt::AlignLeft | Qt::AlignVCenter, grise);
  label1->setText(QStringLiteral(" Intégration rapide par copier/coller"));
  label1->setGeometry(R(105, 1830, 2805, 225));
  m_text1 = new QPlainTextEdit(m_frameMenu[1]);
  m_text1->setObjectName(QStringLiteral("Text1"));
  m_text1->setGeometry(R(105, 2085, 2805, 1395));
  auto* label4 = Controles::NouveauLibelle(m_frameMenu[2], QStringLiteral("Label4"), kGris, Qt::AlignLeft | Qt::AlignVCenter, grise);
  label4->setText(QStringLiteral(" Saisie rapide évènement/action"));
  label4->setGeometry(R(105, 1005, 2490, 225));
  m_text2 = new QPlainTextEdit(m_frameMenu[2]);
  m_text2->setObjectName(QStringLiteral("Text2"));
  m_text2->setGeometry(R(105, 1245, 2490, 1290));
  connect(m_text1, &QPlainTextEdit::textChanged, this, &FormPopMenu::Text1_Change);
  for (QPlainTextEdit* boite : {m_text1, m_text2}) {
    boite->setFont(grise);
    Surveiller(boite);
  }
  for (int page = 1; page <= 7; ++page) {
    if (m_imageSel[page]) m_imageSel[page]->lower();
  }
}

void FormPopMenu::ConstruirePagesListes() {
  QFrame* page4 = m_frameMenu[4];
  const QFont police4 = Controles::Police(QStringLiteral("Arial"), 9);
  auto* label2 = Controles::NouveauLibelle(page4, QStringLiteral("Label2"), QColor(64, 64, 64), Qt::AlignLeft, police4);
  label2->setText(QStringLiteral("Recherche de la société"));
  label2->setGeometry(R(135, 210, 2800, 240));
  m_recherche = new QLineEdit(page4);
  m_recherche->setObjectName(QStringLiteral("Recherche"));
  m_recherche->setGeometry(R(105, 480, 2835, 315));
  Surveiller(m_recherche);
  connect(m_recherche, &QLineEdit::textChanged, this, &FormPopMenu::Recherche_Change);
  auto* label3 = Controles::NouveauLibelle(page4, QStringLiteral("Label3"), QColor(64, 64, 64), Qt::AlignLeft, police4);
  label3->setText(QStringLiteral("Dans le site"));
  label3->setGeometry(R(165, 825, 2700, 240));
  m_listeSites = new QListWidget(page4);
  m_listeSites->setObjectName(QStringLiteral("ListeSites"));
  m_listeSites->setGeometry(R(120, 1110, 2820, 1500));
  m_listeSites->setEnabled(false);
  connect(m_listeSites, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListeSites_Click(m_listeSites->row(item)); });

  m_listeModeles = Arbre(m_frameMenu[8], QStringLiteral("ListeModeles"), R(60, 165, 3885, 4620), false, false);
  Titre(m_frameMenu[9], QStringLiteral("Label8"), QStringLiteral("RAPPORTS"), R(135, 195, 3570, 300));
  m_listeRapports = Arbre(m_frameMenu[9], QStringLiteral("ListeRapports"), R(90, 525, 4950, 4275), false, true);

  QFrame* page11 = m_frameMenu[11];
  Titre(page11, QStringLiteral("Label6"), QStringLiteral("DERNIERS APPELS"), R(90, 165, 3570, 300));
  m_listeAppels = Arbre(page11, QStringLiteral("ListeAppels"), R(75, 495, 5010, 4470), true, true);
  auto* boite1 = Image(page11, QStringLiteral("Image1_1"), QStringLiteral("PanneauBoite.png"), R(4410, 150, 300, 300));
  auto* fermer0 = Image(page11, QStringLiteral("Image2_0"), QStringLiteral("PanneauFermer.png"), R(4785, 210, 225, 240));

  QFrame* page12 = m_frameMenu[12];
  Titre(page12, QStringLiteral("Label7"), QStringLiteral("ACTIONS DU JOUR"), R(105, 180, 2145, 300));
  auto* precedent = Image(page12, QStringLiteral("JourPrécédent"), QStringLiteral("PanneauPrecedent.png"), R(2385, 210, 120, 195));
  m_dateJour = new QLabel(page12);
  m_dateJour->setObjectName(QStringLiteral("DateJour"));
  m_dateJour->setFont(Controles::Police(QStringLiteral("Arial"), 9.75));
  m_dateJour->setAlignment(Qt::AlignCenter);
  Controles::Colorer(m_dateJour, QPalette::WindowText, kGris);
  // Between the two arrows, centred where the design centres it: the date
  // needs more room in the fonts that stand for Arial here.
  m_dateJour->setGeometry(R(2520, 195, 1125, 240));
  auto* suivant = Image(page12, QStringLiteral("JourSuivant"), QStringLiteral("PanneauSuivant.png"), R(3660, 210, 120, 195));
  auto* imprimer = Image(page12, QStringLiteral("Imprimer"), QStringLiteral("PanneauImprimer.png"), R(3990, 180, 240, 225));
  auto* fermer2 = Image(page12, QStringLiteral("Image2_2"), QStringLiteral("PanneauFermer.png"), R(4320, 180, 225, 240));
  m_listeActions = Arbre(page12, QStringLiteral("ListeActions"), R(60, 510, 4530, 5220), true, true);

  QFrame* page13 = m_frameMenu[13];
  auto* actualiser = Image(page13, QStringLiteral("Actualiser"), QStringLiteral("PanneauActualiser.png"), R(120, 195, 285, 240));
  actualiser->setToolTip(QStringLiteral("Envoyer/reçevoir"));
  Titre(page13, QStringLiteral("Label5"), QStringLiteral("DERNIERS MESSAGES"), R(570, 180, 3570, 300));
  auto* boite0 = Image(page13, QStringLiteral("Image1_0"), QStringLiteral("PanneauBoite.png"), R(4440, 150, 300, 300));
  auto* fermer1 = Image(page13, QStringLiteral("Image2_1"), QStringLiteral("PanneauFermer.png"), R(4800, 195, 225, 240));
  m_listeMails = Arbre(page13, QStringLiteral("ListeMails"), R(120, 510, 4950, 4455), true, true);

  for (QWidget* controle : {static_cast<QWidget*>(boite0), static_cast<QWidget*>(boite1), static_cast<QWidget*>(fermer0),
                            static_cast<QWidget*>(fermer1), static_cast<QWidget*>(fermer2), static_cast<QWidget*>(precedent),
                            static_cast<QWidget*>(suivant), static_cast<QWidget*>(imprimer), static_cast<QWidget*>(actualiser)}) {
    controle->setMouseTracking(true);
    Surveiller(controle);
  }
  for (QTreeWidget* arbre : {m_listeMails, m_listeAppels, m_listeActions}) {
    Surveiller(arbre);
    Surveiller(arbre->viewport());
  }
  connect(m_listeMails, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeMails_NodeClick(noeud); });
  connect(m_listeAppels, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeAppels_NodeClick(noeud); });
  connect(m_listeActions, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeActions_NodeClick(noeud); });
  connect(m_listeModeles, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeModeles_NodeClick(noeud); });
  connect(m_listeRapports, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeRapports_NodeClick(noeud); });
}

void FormPopMenu::ConstruireChoixIcones() {
  QFrame* page10 = m_frameMenu[10];
  constexpr int kHauts[NombreCases] = {240, 600, 960, 1320, 1680, 2040, 2400, 2745, 3090};
  for (int i = 0; i < NombreCases; ++i) {
    auto* caseMenu = new QCheckBox(QString::fromUtf16(kCases[i]), page10);
    caseMenu->setObjectName(QStringLiteral("MenuPrincipal%1").arg(i));
    caseMenu->setFont(Controles::Police(QStringLiteral("Arial"), 9.75));
    Controles::Colorer(caseMenu, QPalette::WindowText, QColor(64, 64, 64));
    caseMenu->setGeometry(R(240, kHauts[i], 1815, 270));
    // The choice is read once the box has changed.
    connect(caseMenu, &QCheckBox::clicked, this, &FormPopMenu::MenuPrincipal_MouseUp);
    m_menuPrincipal[i] = caseMenu;
  }
}
