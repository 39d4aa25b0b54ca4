// Page 8 of the settings dialog, "Base de données": the current database,
// the history of the databases used here, the links that switch to another
// one (BaseDeDonnees does the work) and the small diagram of the connection
// whose active lines pulse; page 12, the guide for putting the database on
// a network share.

#include "settings/FormParametres.h"

#include "core/BaseDonnees.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/DialoguesFichier.h"
#include "platform/Twips.h"
#include "settings/BaseDeDonnees.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Lays out both pages, follows the current database on screen and passes each request for another
// one to BaseDeDonnees. When a switch succeeds, ApresChangementBase hides the dialog, reloads its
// boxes and calls DefinirBaseActuelle; from there BaseActuelle_Change restyles the links and the
// two connection lines, and ModeSynchro_Click adds the synchronisation paths. The look of a line
// lives in its dynamic properties, which the timer also changes to make it pulse. ConstruirePage8
// must have run before any of this, since it creates the labels, the list and the lines.
const QColor kVertActif(0x00, 0xC0, 0x00);
// The lighter grey marks the link of the connection in use, the darker one below the link that
// would change it; BaseActuelle_Change swaps them.
const QColor kLienEnCours(0xA0, 0xA0, 0xA0);
const QColor kLienAutre(0x40, 0x40, 0x40);
// The border styles of the diagram's lines: solid, dotted.
constexpr int kPlein = 1;
// paintEvent tests for this value alone, so any other style is drawn solid.
constexpr int kPointille = 3;
// The lines that pulse, in the order the pulse takes them.
constexpr const char* kLignesPulsees[] = {"Line10", "Line14", "Line15", "Line16", "Line17", "Line5"};

// A line of the diagram, straight or with elbows, through points of its
// parent. Its look is three properties, as the diagram's rules set them:
// BorderWidth (pixels), BorderStyle (1 solid, 3 dotted), BorderColor.
class LigneSchema : public QWidget {
 public:
  // The points are given in the parent's coordinates and the widget takes their bounding box plus
  // 4 pixels on each side, room for a pen up to 3 wide even on a flat line. Line17, from (500,92)
  // to (590,92), gives a widget at (496,88), 99 by 9 pixels, in which the line runs from (4,4) to
  // (94,4).
  LigneSchema(const char* nom, const QPolygon& points, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(nom));
    // The widgets of the lines overlap the links and pictures they touch: Line5 starts at x 326
    // while the local link reaches 330. Without this, a click there would stop at the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(points.boundingRect().adjusted(-4, -4, 4, 4));
    // Must follow setGeometry: pos() is the corner that has just been set, and it turns parent
    // coordinates into the widget's own.
    m_points = points.translated(-pos());
    Styler(1, kPointille, Qt::black);
  }
  // Sets the three properties together. The update is needed because changing a dynamic property
  // does not repaint a widget by itself.
  void Styler(int largeur, int style, const QColor& couleur) {
    setProperty("BorderWidth", largeur);
    setProperty("BorderStyle", style);
    setProperty("BorderColor", couleur);
    update();
  }

 protected:
  // Reads the properties again at each painting, which lets Timer1_Timer change the width through
  // a plain QWidget pointer.
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    QPen crayon(property("BorderColor").value<QColor>());
    crayon.setWidth(property("BorderWidth").toInt());
    crayon.setStyle(property("BorderStyle").toInt() == kPointille ? Qt::DotLine : Qt::SolidLine);
    peintre.setPen(crayon);
    peintre.drawPolyline(m_points);
  }

 private:
  QPolygon m_points;
};

// Works on a copy of the label's palette, so the other colour roles are kept. A plain text label
// draws its text with WindowText.
void Colorer(QLabel* lien, const QColor& couleur) {
  QPalette palette = lien->palette();
  palette.setColor(QPalette::WindowText, couleur);
  lien->setPalette(palette);
}

// Placed by fixed coordinates in its parent, outside any layout, so that the lines can aim at its
// edges.
QLabel* Legende(const QString& texte, const QRect& place, QWidget* parent) {
  auto* legende = new QLabel(texte, parent);
  legende->setGeometry(place);
  legende->setAlignment(Qt::AlignCenter);
  legende->setFrameShape(QFrame::Box);
  return legende;
}

}  // namespace

// A link of the database pages: pointing hand, underlined, its clicks
// through eventFilter; its colour is left to the palette.
QLabel* FormParametres::LienBase(const char* nom, const QString& texte, QWidget* parent) {
  auto* lien = new QLabel(texte, parent);
  lien->setObjectName(QString::fromLatin1(nom));
  lien->setCursor(Qt::PointingHandCursor);
  QFont police = lien->font();
  police.setUnderline(true);
  lien->setFont(police);
  lien->installEventFilter(this);
  RendreAtteignable(lien);
  return lien;
}

QWidget* FormParametres::ConstruirePage8() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(new QLabel(QStringLiteral("Base de données actuelle"), cadre));
  m_baseActuelle = new QLabel(cadre);
  m_baseActuelle->setObjectName(QStringLiteral("BaseActuelle"));
  m_baseActuelle->setFrameShape(QFrame::StyledPanel);
  m_baseActuelle->setTextInteractionFlags(Qt::TextSelectableByMouse);
  colonne->addWidget(m_baseActuelle);
  colonne->addWidget(
      new QLabel(QStringLiteral("Historique des connexions ( Double-cliquer sur l'une d'elle pour s'y connecter)"), cadre));
  m_listeBases = new QListWidget(cadre);
  m_listeBases->setObjectName(QStringLiteral("ListeBases"));
  // A twip is 1/1440 of an inch, so 1400 of them come to a little less than one inch.
  m_listeBases->setMaximumHeight(Twips::VersPixels(1400));
  connect(m_listeBases, &QListWidget::itemDoubleClicked, this, &FormParametres::ListeBases_DblClick);
  colonne->addWidget(m_listeBases);
  auto* liens = new QHBoxLayout;
  QLabel* effacer = LienBase("Label15", QStringLiteral("Effacer"), cadre);
  Colorer(effacer, QColor(0x00, 0x00, 0xC0));
  QLabel* emplacement = LienBase("Label17", QStringLiteral("Ouvrir l'emplacement de la base"), cadre);
  Colorer(emplacement, QColor(0x00, 0x00, 0xC0));
  liens->addWidget(effacer);
  liens->addStretch(1);
  liens->addWidget(emplacement);
  colonne->addLayout(liens);
  auto* entete = new QLabel(QStringLiteral("Mise en réseau ou connexion à une base collaborative existante"), cadre);
  entete->setObjectName(QStringLiteral("Label5_52"));
  QFont gras = entete->font();
  gras.setBold(true);
  entete->setFont(gras);
  colonne->addWidget(entete);

  // The diagram: the current database in the middle, the local link above
  // on the left, the collaborative one below, the synchronisation paths to
  // the reference database on the right.
  auto* schema = new QWidget(cadre);
  schema->setObjectName(QStringLiteral("Schema"));
  // The children have fixed coordinates and no layout, so nothing else reserves their space. The
  // pictures on the right end at 590 + 90 = 680 and the lowest link at 180 + 22 = 202.
  schema->setMinimumSize(690, 210);
  m_lienLocal = LienBase("Label5_48", QStringLiteral("Se connecter à la base locale par défaut"), schema);
  m_lienLocal->setGeometry(0, 20, 330, 22);
  m_lienCollaboratif = LienBase("Label5_87", QStringLiteral("Se connecter à une base collaborative"), schema);
  m_lienCollaboratif->setGeometry(0, 150, 330, 22);
  // Starts with the same text as Label5_87, but keeps it: BaseActuelle_Change rewrites only the
  // other link, which leads to one given file, while this one is for choosing a file.
  QLabel* autre = LienBase("Label5_88", QStringLiteral("Se connecter à une base collaborative"), schema);
  autre->setGeometry(0, 180, 230, 22);
  Colorer(autre, QColor(0x00, 0x00, 0xC0));
  QPushButton* choisir = new QPushButton(QStringLiteral("..."), schema);
  choisir->setObjectName(QStringLiteral("BoutonDNL5"));
  choisir->setToolTip(QStringLiteral("Choisir une autre base Brennix"));
  choisir->setGeometry(232, 178, 26, 24);
  connect(choisir, &QPushButton::clicked, this, &FormParametres::BoutonDNL5_Click);
  QLabel* creer = LienBase("Label5_77", QStringLiteral("Créer une base collaborative"), schema);
  creer->setGeometry(0, 90, 330, 22);
  Colorer(creer, QColor(0x00, 0x00, 0xC0));
  Legende(QStringLiteral("Brennix"), QRect(410, 78, 90, 40), schema);
  // The reference database's picture; the pointer over it shows the
  // picture Cloud in its place, a link to the Internet synchronisation.
  QLabel* image3 = Legende(QStringLiteral("☁"), QRect(590, 78, 90, 40), schema);
  image3->setObjectName(QStringLiteral("Image3"));
  // Without tracking, Qt reports mouse moves only while a button is held, and the filter would
  // miss the pointer merely passing over.
  image3->setMouseTracking(true);
  image3->installEventFilter(this);
  m_cloud = Legende(QStringLiteral("CLOUD"), QRect(590, 78, 90, 40), schema);
  m_cloud->setObjectName(QStringLiteral("Cloud"));
  m_cloud->setCursor(Qt::PointingHandCursor);
  // The label has the same rectangle as Image3 and is created after it, so it lies on top; the
  // filled background keeps the picture beneath from showing through.
  m_cloud->setAutoFillBackground(true);
  m_cloud->installEventFilter(this);
  // The local link and the collaborative one to the program.
  new LigneSchema("Line5", QPolygon({{330, 31}, {455, 31}, {455, 78}}), schema);
  // The ends are worked out from the neighbours: 161 is the middle of the link (150 + 22 / 2), 455
  // the middle of the program's box (410 + 90 / 2) and 118 its lower edge (78 + 40). Moving a box
  // or a link means changing these points too.
  new LigneSchema("Line10", QPolygon({{330, 161}, {455, 161}, {455, 118}}), schema);
  // The synchronisation paths: between the program and the reference
  // database (17, 18), then from it to the local side (14, 15) or to the
  // shared one (16, 19, 20).
  new LigneSchema("Line17", QPolygon({{500, 92}, {590, 92}}), schema);
  new LigneSchema("Line18", QPolygon({{500, 104}, {590, 104}}), schema);
  // Consecutive lines share an end: Line14 stops at (635,8), where Line15 begins, and Line19 stops
  // at (345,196), where Line20 begins. One end cannot move without the other.
  new LigneSchema("Line14", QPolygon({{635, 78}, {635, 8}}), schema);
  new LigneSchema("Line15", QPolygon({{635, 8}, {345, 8}, {345, 22}}), schema);
  new LigneSchema("Line16", QPolygon({{635, 118}, {635, 196}}), schema);
  new LigneSchema("Line19", QPolygon({{635, 196}, {345, 196}}), schema);
  new LigneSchema("Line20", QPolygon({{345, 196}, {345, 172}}), schema);
  // The lines must exist by now, and each name in kLignesPulsees must match one: Timer1_Timer uses
  // the pointers without testing them. Line18, Line19 and Line20 are not in the array and keep a
  // steady width.
  for (const char* nom : kLignesPulsees) m_lignesPulsees << schema->findChild<QWidget*>(QString::fromLatin1(nom));
  colonne->addWidget(schema);
  QLabel* synchroniser = LienBase("Label5_40", QStringLiteral("Synchroniser avec une base de référence cloud"), cadre);
  Colorer(synchroniser, QColor(0x00, 0x00, 0xC0));
  colonne->addWidget(synchroniser, 0, Qt::AlignRight);
  colonne->addStretch(1);

  // The file dialog is kept as a replaceable function that ChoisirBase calls, and nothing opens
  // here. The filter limits the choice to the two file names in its brackets.
  ChoisirFichierBase = [this] {
    return DialoguesFichier::OuvrirFichier(this, QStringLiteral("Sélection de la base de données"), QDir::homePath(),
                                           QStringLiteral("Base de données Brennix (Brennix.dat QuorvelDB.dat)"));
  };
  m_pulsation = new QTimer(this);
  m_pulsation->setObjectName(QStringLiteral("Timer1"));
  // The width changes every half second, so a full pulse takes one second. Lines still at width 1
  // are skipped, so the timer can start before any connection is active.
  m_pulsation->setInterval(500);
  connect(m_pulsation, &QTimer::timeout, this, &FormParametres::Timer1_Timer);
  m_pulsation->start();
  return cadre;
}

QWidget* FormParametres::ConstruirePage12() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  auto* titre = new QLabel(QStringLiteral("Mise en réseau de CRM Brennix"), cadre);
  QFont gras = titre->font();
  gras.setBold(true);
  gras.setPointSizeF(gras.pointSizeF() * 1.2);
  titre->setFont(gras);
  colonne->addWidget(titre);
  // Adds one numbered row of the guide. It captures local variables by reference, so it must not
  // be kept after this method returns; gras already has its larger size, which the numbers
  // therefore share with the title.
  auto etape = [&](const QString& numero, QWidget* contenu) {
    auto* ligne = new QHBoxLayout;
    auto* chiffre = new QLabel(numero, cadre);
    chiffre->setFont(gras);
    chiffre->setAlignment(Qt::AlignTop);
    ligne->addWidget(chiffre);
    ligne->addWidget(contenu, 1);
    colonne->addLayout(ligne);
  };
  QLabel* ouvrir =
      LienBase("OuvrirEmplacement", QStringLiteral("Cliquer ici pour ouvrir l'emplacement actuel de la base"), cadre);
  Colorer(ouvrir, QColor(0x00, 0x00, 0xC0));
  etape(QStringLiteral("1"), ouvrir);
  auto* explication = new QLabel(
      QStringLiteral("Copier le fichier Brennix.dat dans un dossier partagé du réseau, accessible en lecture et en "
                     "écriture (contrôle total) par tous les utilisateurs. Si des fichiers ont déjà été joints aux "
                     "fiches des sociétés, copier également le dossier PJ situé à côté de la base."),
      cadre);
  explication->setObjectName(QStringLiteral("Label5_72"));
  explication->setWordWrap(true);
  explication->setCursor(Qt::PointingHandCursor);
  // The whole paragraph acts as a link although it is not styled like the others; only the
  // pointing hand shows it.
  explication->installEventFilter(this);
  etape(QStringLiteral("2"), explication);
  QLabel* designer = LienBase("Label6", QStringLiteral("Cliquer ici pour désigner le nouvel emplacement"), cadre);
  Colorer(designer, QColor(0x00, 0x00, 0xC0));
  etape(QStringLiteral("3"), designer);
  etape(QStringLiteral("4"), new QLabel(QStringLiteral("Effectuer cette dernière étape sur tous les postes nécessaires"), cadre));
  auto* fin = new QLabel(QStringLiteral("C'est terminé !"), cadre);
  fin->setFont(gras);
  colonne->addWidget(fin);
  colonne->addStretch(1);
  return cadre;
}

// The label shows the path with the system's separators, while the property keeps it as received.
// A QLabel does not signal a change of text, so the follow-up is called by hand.
void FormParametres::DefinirBaseActuelle(const QString& fichier) {
  m_baseActuelle->setText(QDir::toNativeSeparators(fichier));
  m_baseActuelle->setProperty("Fichier", fichier);
  BaseActuelle_Change();
}

// Read from the property and not from the text: on Windows, C:/Data/Brennix.dat is displayed with
// backslashes and would no longer compare equal. Empty until DefinirBaseActuelle has run.
QString FormParametres::BaseActuelle() const { return m_baseActuelle->property("Fichier").toString(); }

void FormParametres::BaseActuelle_Change() {
  const QString actuelle = BaseActuelle();
  // The history is read only into an empty list, so later changes of database reuse the rows
  // already there. After an erasure the list is empty and the next call reads again.
  if (m_listeBases->count() == 0) m_listeBases->addItems(BaseDeDonnees::LireHistorique());
  QStringList historique;
  for (int i = 0; i < m_listeBases->count(); ++i) historique << m_listeBases->item(i)->text();
  const BaseDeDonnees::EtatLiens liens =
      BaseDeDonnees::Liens(actuelle, historique, QStringLiteral("Se connecter à une base collaborative"));
  m_lienCollaboratif->setText(liens.libelle);
  // The tooltip is also the link's storage: Label5_87_Click takes the file to open from it, and an
  // empty one means there is nothing to connect to.
  m_lienCollaboratif->setToolTip(liens.fichier);
  // LigneSchema has no Q_OBJECT, so findChild accepts any QWidget of that name. The names of the
  // lines must therefore stay unique in the dialog.
  auto* local = findChild<LigneSchema*>(QStringLiteral("Line5"));
  auto* collaboratif = findChild<LigneSchema*>(QStringLiteral("Line10"));
  (liens.collaborative ? collaboratif : local)->Styler(3, kPlein, kVertActif);
  (liens.collaborative ? local : collaboratif)->Styler(1, kPointille, Qt::black);
  // Exactly one of the two links takes the lighter grey, the one whose line has just been made
  // solid.
  Colorer(m_lienLocal, liens.collaborative ? kLienAutre : kLienEnCours);
  Colorer(m_lienCollaboratif, liens.collaborative ? kLienEnCours : kLienAutre);
  // Comes last, as it relies on the current database being set, and draws its paths over the
  // connection just styled.
  ModeSynchro_Click();
}

// Lights the synchronisation paths for the current database. With no such box, an unticked one or
// no database yet, the diagram is left as it is.
void FormParametres::ModeSynchro_Click() {
  const QCheckBox* synchro = CaseChamp("ModeSynchro");
  const QString actuelle = BaseActuelle();
  if (!synchro || !synchro->isChecked() || actuelle.isEmpty()) return;
  // These two lines serve both cases. A collaborative database adds 16, 19 and 20, five lines in
  // all; a local one adds 14 and 15, four in all.
  QStringList chemins = {QStringLiteral("Line17"), QStringLiteral("Line18")};
  if (BaseDeDonnees::EstCollaborative(actuelle))
    chemins << QStringLiteral("Line16") << QStringLiteral("Line19") << QStringLiteral("Line20");
  else
    chemins << QStringLiteral("Line14") << QStringLiteral("Line15");
  for (const QString& nom : chemins)
    if (auto* ligne = findChild<LigneSchema*>(nom)) ligne->Styler(2, kPlein, kVertActif);
}

void FormParametres::Timer1_Timer() {
  for (QWidget* ligne : std::as_const(m_lignesPulsees)) {
    const int largeur = ligne->property("BorderWidth").toInt();
    if (largeur == 3 || largeur == 2) {
      // 5 minus the width swaps the two values: 3 becomes 2, then 2 becomes 3. Inactive lines have
      // width 1 and must be excluded, or they would jump to 4. A connection line starts at 3 and a
      // synchronisation path at 2, so one is thick while the other is thin.
      ligne->setProperty("BorderWidth", 5 - largeur);
      ligne->update();
    }
  }
}

void FormParametres::ListeBases_DblClick() {
  QListWidgetItem* element = m_listeBases->currentItem();
  if (!element) return;
  // The dialog is refreshed only after a successful switch; on failure the display still describes
  // the old database.
  if (BaseDeDonnees::ReconnecterHistorique(element->text(), m_baseCible)) ApresChangementBase();
}

void FormParametres::Label15_Click() {
  // The rows go only once the stored history has been erased, so the list does not look empty
  // while the history remains.
  if (BaseDeDonnees::EffacerHistorique()) m_listeBases->clear();
}

// Chemin is the folder of the database and not its file, as ApresChangementBase shows by adding
// the file name to it.
void FormParametres::Label17_Click() { LanceurCourant().OuvrirAvecBureau(Principale::Chemin); }

void FormParametres::Label5_48_Click() {
  if (BaseDeDonnees::ConnecterBaseLocale(m_baseCible)) ApresChangementBase();
}

void FormParametres::Label5_87_Click() {
  const QString fichier = m_lienCollaboratif->toolTip();
  if (fichier.isEmpty()) return;
  // The target is put in m_baseCible first because ChangerBase works on that member, as the other
  // ways to connect do.
  m_baseCible = fichier;
  if (BaseDeDonnees::ChangerBase(m_baseCible)) ApresChangementBase();
}

void FormParametres::BoutonDNL5_Click() { ChoisirBase(); }

void FormParametres::Label5_77_Click() { AfficherParam(12); }

// Since Chemin is a folder, absolutePath drops its last part: /srv/crm gives /srv. This holds only
// while Chemin has no final slash; with one, the same folder would come back.
void FormParametres::Label5_72_Click() {
  // The network places of the design: the folder above the database's.
  LanceurCourant().OuvrirAvecBureau(QFileInfo(Principale::Chemin).absolutePath());
}

void FormParametres::ChoisirBase() {
  // The function is set when page 8 is built; before that, an empty path is passed on instead of
  // calling nothing.
  const QString choisi = ChoisirFichierBase ? ChoisirFichierBase() : QString();
  if (BaseDeDonnees::ChoisirBase(choisi, m_baseCible)) ApresChangementBase();
}

// The dialog stays loaded but hidden; shown again, it holds the settings of
// the new database.
void FormParametres::ApresChangementBase() {
  hide();
  // The boxes are reloaded before the database is announced, because DefinirBaseActuelle ends in
  // ModeSynchro_Click, which reads the ModeSynchro box. In the reverse order the diagram would
  // follow the old database's setting.
  CopierVersBoites(false);
  // Chemin is read after the switch and must already name the new folder by the time this method
  // is called.
  DefinirBaseActuelle(Principale::Chemin + u'/' + kNomFichierBase);
}
