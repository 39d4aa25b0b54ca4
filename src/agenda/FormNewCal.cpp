/*
 * Draws the calendar screen in three views (week grid, month grid, planning bars) and lets the
 * user create, move, print and delete events on it. Recharger sends control to ChargerPlanning or
 * ChargerCalendrier; these read the journal, have a Calendrier function compute boxes in twips,
 * and show them through one shared pool of widgets, m_cadres, whose index matches m_boites or
 * m_barres. ChargerCalendrier skips a week already drawn, so a change of view, user or filter
 * first sets m_debutDernierTrace to kTraceForce. The constructor builds the controls, then
 * stretches and loads them, then prepares the mouse handling.
 */
#include "agenda/FormNewCal.h"

#include "agenda/BoiteEvenement.h"
#include "agenda/CadreCalendrier.h"
#include "agenda/CadresEvenements.h"
#include "agenda/EnregistrementAction.h"
#include "agenda/FormAction.h"
#include "agenda/FormListeActions.h"
#include "agenda/ImpressionCalendrier.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/CodesSouris.h"
#include "core/ContexteEcrans.h"
#include "core/ControlesPartages.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/ImagesInstallees.h"
#include "core/Impressions.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/OutilsFenetres.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"
#include "core/Traduction.h"
#include "events/ModEvenements.h"
#include "platform/Twips.h"
#include "reporting/NomsRapports.h"
#include "settings/NomsParametres.h"
#include "shell/NomsShell.h"
#include "sync/GCalModule.h"
#include "platform/outlook/PasserelleOutlook.h"
#include "sync/ModOutlook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

namespace {

using Calendrier::Vue;

// The frame and caption of the main window, counted in its height as the
// design measured it (the main window's own convention).
constexpr int kCadrePrincipale = 420;
// Design places in twips, before any stretch. Seven columns of 1620 starting at 3500 end at 14840,
// just left of Image2 at 14880.
constexpr int kGaucheGrille = 3500;
constexpr int kLargeurJour = 1620;
constexpr int kHautGrille = 1300;
// 44 rows of 150 twips make 6600, which is eleven hours of 600: a row stands for a quarter of an
// hour, and the hour labels are set 600 apart to match.
constexpr int kHauteurGrille = 44 * 150;
const QColor kBleu(77, 116, 173);

// A size under 1 keeps the current font size, so 0 changes the boldness alone. Leaving out gras
// removes the bold, so a bold label must ask for it again at each call.
void Police(QWidget* w, double points, bool gras = false) {
  QFont f = w->font();
  if (points >= 1) f.setPointSizeF(points);
  f.setBold(gras);
  w->setFont(f);
}

// A side frame's caption keeps its design size while its text fits the label
// and leaves a gap before the frame's right border; on a narrower screen the
// stretch narrows the label but not the font, so the size steps down (never
// under 6 points) until the caption shows whole.
void PoliceQuiTient(QLabel* libelle, double points) {
  constexpr double kPlusPetite = 6;
  constexpr int kEcartAuBord = 3;  // the frame's 1 px border and 2 px of white
  // The narrower of two widths counts: the label's own, and what is left between its left edge and
  // the frame's right border.
  const int place = std::min(libelle->contentsRect().width(),
                             libelle->parentWidget()->width() - kEcartAuBord - libelle->x());
  QFont f = libelle->font();
  f.setPointSizeF(points);
  // Goes down by half points, so 9 becomes 8.5, then 8. The max stops it at 6 exactly, where the
  // loop ends even if the text is still too wide.
  while (f.pointSizeF() > kPlusPetite && QFontMetrics(f).horizontalAdvance(libelle->text()) > place)
    f.setPointSizeF(std::max(kPlusPetite, f.pointSizeF() - 0.5));
  libelle->setFont(f);
}

// The day columns of the week grid: a line every hour, a lighter one every
// half hour, over the row height the drawing uses.
class ColonneJour : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent* evenement) override {
    QFrame::paintEvent(evenement);
    QPainter peintre(this);
    // The row height stays a fraction so that rounding does not add up down the column. At 440
    // pixels a row is 10: r = 2 gives the light half-hour line at y = 20, r = 4 the darker hour
    // line at y = 40.
    const double rang = height() / 44.0;
    for (int r = 2; r < 44; r += 2) {
      peintre.setPen(r % 4 == 0 ? QColor(190, 200, 220) : QColor(228, 232, 240));
      const int y = int(r * rang);
      peintre.drawLine(0, y, width(), y);
    }
  }
};

// The pictures of the buttons, drawn here.
QPixmap Pictogramme(char genre) {
  QPixmap image(22, 22);
  // Filled first because a new QPixmap holds undefined pixels. A letter outside the cases leaves
  // the picture fully transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kBleu.darker(130), 1));
  p.setBrush(Qt::white);
  switch (genre) {
    case 's':  // week: seven columns
    case 'm':  // month: a grid
      p.drawRect(2, 3, 18, 16);
      p.fillRect(2, 3, 19, 4, kBleu);
      for (int x = 2 + (genre == 's' ? 3 : 4); x < 20; x += genre == 's' ? 3 : 4) p.drawLine(x, 7, x, 19);
      if (genre == 'm')
        for (int y = 11; y < 19; y += 4) p.drawLine(2, y, 20, y);
      break;
    case 'p':  // planning: bars
      p.drawRect(2, 3, 18, 16);
      p.fillRect(5, 6, 9, 3, QColor(96, 192, 96));
      p.fillRect(8, 11, 10, 3, kBleu);
      p.fillRect(4, 15, 6, 3, QColor(192, 96, 96));
      break;
    case 'r':  // settings: a gear
      p.setBrush(kBleu);
      p.drawEllipse(QPointF(11, 11), 7, 7);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(11, 11), 3, 3);
      break;
    default:
      break;
  }
  return image;
}

// The users' pictures: man, woman, system account.
QIcon IconeUtilisateur(int image) {
  QPixmap dessin(16, 16);
  dessin.fill(Qt::transparent);
  QPainter p(&dessin);
  p.setRenderHint(QPainter::Antialiasing);
  // 2 is drawn in pink with a triangular body and 3 in grey; any other number falls back to the
  // blue figure.
  const QColor couleur = image == 2 ? QColor(205, 90, 140) : image == 3 ? QColor(140, 140, 140) : kBleu;
  p.setPen(Qt::NoPen);
  p.setBrush(couleur);
  p.drawEllipse(QRectF(5, 1, 6, 6));
  if (image == 2)
    p.drawPolygon(QPolygonF({QPointF(8, 7), QPointF(14, 15), QPointF(2, 15)}));
  else
    p.drawRoundedRect(QRectF(3, 8, 10, 7), 3, 3);
  return QIcon(dessin);
}

// An event box when the shell did not install its own.
QWidget* BoiteSimple(QWidget* parent) {
  return new BoiteEvenement(parent);
}


// The day-number strip of the planning: three characters a day, each day
// exactly one column of bars wide whatever the font.
class BandeJours : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.setFont(font());
    peintre.setPen(QColor(60, 60, 60));
    const QString bande = text();
    // Every character gets its own cell of a third of a day, so the font's own advance plays no
    // part. If a day were 450 twips wide, a character would take 150, or 10 pixels at 96 dpi.
    const int caractere = Twips::VersPixels(Calendrier::kLargeurJourPlanning / 3);
    for (int i = 0; i < bande.size() && i * caractere < width(); ++i)
      peintre.drawText(QRect(i * caractere, 0, caractere, height()), Qt::AlignCenter, QString(bande.at(i)));
  }
};

// The today marker: a pale column over the day.
QPixmap MarqueAujourdhui() {
  QPixmap image(20, 100);
  image.fill(QColor(255, 153, 17, 70));
  return image;
}

// Shown by MenuConsulterSociete_Click when the event is not found or names no company.
const QString kDetache = QStringLiteral("Cet évènement est détaché");

// DepuisPixels(1) is the number of twips in one pixel; multiplying the fractional mouse position
// by it keeps the part that a conversion of whole pixels would drop.
float TwipsDe(double pixels) { return float(Twips::DepuisPixels(1) * pixels); }

// A filter that hands one widget's events to a function.
class Filtre : public QObject {
 public:
  Filtre(QObject* parent, std::function<void(QEvent*)> rappel) : QObject(parent), m_rappel(std::move(rappel)) {}

 protected:
  bool eventFilter(QObject*, QEvent* evenement) override {
    m_rappel(evenement);
    // False lets the event go on to the widget, so the filter watches without taking anything
    // away.
    return false;
  }

 private:
  std::function<void(QEvent*)> m_rappel;
};

}  // namespace

template <typename T>
T* FormNewCal::Controle(QWidget* parent, const QString& nom, const QRect& twips) {
  // Creates a child at its design place and enters it in m_controles, the list Etirer stretches. A
  // control made without this method keeps its size when the screen changes unless it is added to
  // the list or placed elsewhere. The parent owns the control; the list just points to it.
  auto* controle = new T(parent);
  controle->setObjectName(nom);
  controle->setGeometry(Twips::Rectangle(twips));
  m_controles << controle;
  return controle;
}

void FormNewCal::Cliquable(QWidget* controle, std::function<void()> clic) {
  // Makes a plain widget act as a button: this screen filters its events, and eventFilter looks
  // the widget up in m_clics on a left release. Registering the same widget again replaces its
  // action.
  controle->setCursor(Qt::PointingHandCursor);
  controle->installEventFilter(this);
  m_clics.insert(controle, std::move(clic));
}

// The order of the three calls matters. Ouvrir stretches and fills controls that Construire must
// have made, and PreparerCadres scales the detail panel with the ratios m_rW and m_rH that the
// stretch has set.
FormNewCal::FormNewCal(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Calendrier"));
  // Without the automatic fill the white Window colour set below would not be painted behind the
  // controls.
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);
  resize(Twips::VersPixels(kLargeurConception), Twips::VersPixels(kHauteurConception));
  Construire();
  Ouvrir();
  PreparerCadres();
  // The calendar redraws what it shows when the journal changes, once per
  // command.
  m_rafraichissement = std::make_unique<Rafraichissement>(RangVue::Calendrier, [this] { ActualiserCalendrier(); });
  // Both signals go through the same Rafraichissement object, so neither redraws the calendar
  // directly.
  connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, this, [this] { m_rafraichissement->Demander(); });
  connect(&Notificateur::Instance(), &Notificateur::JournalSignale, this, [this] { m_rafraichissement->Demander(); });
}

FormNewCal::~FormNewCal() = default;

void FormNewCal::Construire() {
  ConstruireCotes();
  ConstruireGrille();
  ConstruireMois();
  // A hidden text box that serves as an entry point: writing a date into it moves the calendar
  // through DateConsult_Change. It is connected after its creation, so building it loads nothing.
  m_dateConsult = Fenetres::NouvelleBoite(this, QStringLiteral("DateConsult"));
  m_dateConsult->hide();
  connect(m_dateConsult, &QLineEdit::textChanged, this, &FormNewCal::DateConsult_Change);

  ConstruirePlanning();

  m_frmDetail = Controle<QFrame>(this, QStringLiteral("FrmDetail"), {6000, 3000, 4200, 2000});
  m_frmDetail->setFrameShape(QFrame::Box);
  m_frmDetail->setAutoFillBackground(true);
  // Tracking reports moves without a pressed button, and the filter lets eventFilter hide the
  // panel as soon as the pointer moves onto it.
  m_frmDetail->setMouseTracking(true);
  m_frmDetail->installEventFilter(this);
  auto* legende = Controle<QLabel>(m_frmDetail, QStringLiteral("Legende"), {60, 20, 3000, 250});
  legende->setText(QStringLiteral("Detail"));
  Controle<QLabel>(m_frmDetail, QStringLiteral("Label2"), {60, 300, 4000, 300});
  Controle<QLabel>(m_frmDetail, QStringLiteral("Label3"), {60, 650, 4000, 1250})->setWordWrap(true);
  Controle<QFrame>(m_frmDetail, QStringLiteral("Shape5"), {0, 0, 4200, 280});
  // Starts hidden; AfficherDetail shows it when the pointer is over a box.
  m_frmDetail->hide();

  m_heure = Controle<QLabel>(this, QStringLiteral("Heure"), {2700, 1300, 700, 250});
  m_heure->setText(QStringLiteral("10H00"));
  // The label sits just above the box it dates and is raised over the grid:
  // it must never take the press meant for the box's top edge, and a move
  // over it is the move over the grid below, which places it again.
  m_heure->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_heure->hide();
}

// Builds the left side: the picture buttons, the frames of users and action types, and the ten
// captions. The arrays are read by index, so a caption, its height and its place in
// LabelFree_Click must keep the same number.
void FormNewCal::ConstruireCotes() {
  static const char* const kLibelles[] = {"Types d'actions", "Tâches programmées", "Suivi d'activité", "Imprimer", "Utilisateurs",
                                          "Synchro",         "Semaine",            "Mois",             "Param.",   "Plan"};
  // The picture is centred at its own size, so a stretched label gains margin and does not distort
  // it.
  const auto bouton = [this](const QString& nom, int haut, const QPixmap& image) {
    auto* b = Controle<QLabel>(this, nom, {150, haut, 330, 330});
    b->setPixmap(image);
    b->setScaledContents(false);
    b->setAlignment(Qt::AlignCenter);
    return b;
  };
  m_image10 = bouton(QStringLiteral("Image10"), 150, Pictogramme('s'));
  m_image9 = bouton(QStringLiteral("Image9"), 550, Pictogramme('m'));
  m_image11 = bouton(QStringLiteral("Image11"), 950, Pictogramme('p'));
  m_imageImprimer = bouton(QStringLiteral("ImageImprimer"), 1400, Controles::Image(QStringLiteral("PanneauImprimer.png")));
  m_imageSynchro = bouton(QStringLiteral("ImageSynchro"), 1800, Controles::Image(QStringLiteral("PanneauActualiser.png")));
  m_image12 = bouton(QStringLiteral("Image12"), 2200, Pictogramme('r'));
  m_image12->setToolTip(QStringLiteral("Paramètrer la mise à jour d'autres agenda"));
  Cliquable(m_image10, [this] { Image10_Click(); });
  Cliquable(m_image9, [this] { Image9_Click(); });
  Cliquable(m_image11, [this] { Image11_Click(); });
  Cliquable(m_image12, [this] { Image12_Click(); });
  Cliquable(m_imageSynchro, [this] { ImageSynchro_Click(); });
  Cliquable(m_imageImprimer, [this] { ImageImprimer_Click(); });

  m_cadreUtilisateurs = Controle<QFrame>(this, QStringLiteral("NouveauCadre1"), {100, 2700, 2450, 2900});
  m_cadreTypes = Controle<QFrame>(this, QStringLiteral("NouveauCadre2"), {100, 5750, 2450, 3700});
  // The thick top border is the coloured title band. Its 22 pixels match the 330 twips of the
  // caption at 96 dpi, and being in pixels it does not follow the stretch, which is why
  // DisposerDecors places the contents below it again.
  for (QFrame* cadre : {m_cadreUtilisateurs, m_cadreTypes})
    cadre->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #4D74AD; border-top: 22px solid #4D74AD; }")
                             .arg(cadre->objectName()));

  // Tops in the order of the captions: those inside a frame are relative to that frame, the others
  // to the screen. Caption 9, for example, stands at 980, beside the picture placed at 950.
  const int hauts[] = {40, 450, 1800, 1450, 40, 1850, 180, 580, 2250, 980};
  for (int i = 0; i < 10; ++i) {
    // Captions 0, 1 and 2 belong to the types frame and 4 to the users frame; the rest stand
    // beside the pictures, at 560 from the left.
    QWidget* parent = i == 0 || i == 1 || i == 2 ? static_cast<QWidget*>(m_cadreTypes) : i == 4 ? static_cast<QWidget*>(m_cadreUtilisateurs) : this;
    const QRect place = parent == this ? QRect(560, hauts[i], 1900, 300) : i == 0 || i == 4 ? QRect(90, 0, 2250, 330) : QRect(90, hauts[i], 2250, 280);
    m_labelFree[i] = Controle<QLabel>(parent, QStringLiteral("LabelFree%1").arg(i), place);
    m_labelFree[i]->setText(QString::fromUtf8(kLibelles[i]));
    // Keeps the coloured band visible behind the white captions.
    m_labelFree[i]->setAttribute(Qt::WA_TranslucentBackground);
    Cliquable(m_labelFree[i], [this, i] { LabelFree_Click(i); });
  }
  for (const int i : {0, 4}) {
    Police(m_labelFree[i], 0, true);
    m_labelFree[i]->setStyleSheet(QStringLiteral("color: white;"));
  }
  for (const int i : {1, 2}) Police(m_labelFree[i], 0, true);
  // The unstretched size, kept once. PoliceQuiTient starts from it at each layout, so a caption
  // that shrank on a narrow screen can grow back on a wider one.
  m_taillePoliceCadres = m_labelFree[0]->font().pointSizeF();

  m_utilisateurs = Controle<QListWidget>(m_cadreUtilisateurs, QStringLiteral("ListeUtilisateurs"), {30, 345, 2390, 2530});
  m_utilisateurs->setFrameShape(QFrame::NoFrame);
  // Several logins may be selected; the side labels take the last one.
  m_utilisateurs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Passes the clicked row, which with several logins selected may differ from the one
  // LabelFree_Click takes.
  connect(m_utilisateurs, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListeUtilisateurs_ItemClick(m_utilisateurs->row(item)); });

  m_shape6 = Controle<QFrame>(m_cadreTypes, QStringLiteral("Shape6"), {30, 345, 2390, 3330});
  // Created after the captions of the same frame, it would cover them if it were not put at the
  // bottom.
  m_shape6->lower();
  static const char* const kTypes[] = {"Tâches réalisées", "Tâches à faire", "Echanges tel.", "Echanges Email", "Autre", "Processus"};
  const int hautsTypes[] = {750, 1050, 2150, 2450, 2750, 1350};
  for (int i = 0; i < 6; ++i) {
    m_types[i] = Controle<QCheckBox>(m_cadreTypes, QStringLiteral("TypesActions%1").arg(i), {250, hautsTypes[i], 2100, 280});
    m_types[i]->setText(QString::fromUtf8(kTypes[i]));
    // The first two types start ticked. The load made by Ouvrir reads these ticks, so they must be
    // set before it.
    m_types[i]->setChecked(i < 2);
    // clicked answers the user's action and not setChecked, so code may set a tick without
    // starting a reload.
    connect(m_types[i], &QCheckBox::clicked, this, [this, i] { TypesActions_Click(i); });
  }
}

// Builds the week view: title, hour captions, arrows and seven day columns. The indices of
// m_label1 have fixed roles: 0 is the title, 1 to 11 the hours, 13 the caption of the strip
// outside the hours.
void FormNewCal::ConstruireGrille() {
  m_label1[0] = Controle<QLabel>(this, QStringLiteral("Label10"), {2700, 100, 6000, 450});
  m_label1[0]->setText(QStringLiteral("Calendrier hebdomadaire"));
  m_label1[0]->setStyleSheet(QStringLiteral("color: #4D74AD;"));
  for (int i = 1; i <= 11; ++i) {
    m_label1[i] = Controle<QLabel>(this, QStringLiteral("Label1%1").arg(i), {2700, kHautGrille + (i - 1) * 600, 780, 300});
    // Index 1 reads "8 H 00" at the top of the grid and index 11 reads "18 H 00", ten steps of 600
    // twips lower.
    m_label1[i]->setText(QStringLiteral("%1 H 00").arg(7 + i));
    m_label1[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Police(m_label1[i], 7);
  }
  m_label1[12] = Controle<QLabel>(this, QStringLiteral("Label112"), {2700, 9400, 780, 250});
  m_label1[12]->hide();
  m_label1[13] = Controle<QLabel>(this, QStringLiteral("Label113"), {2700, 8000, 780, 600});
  m_label1[13]->setText(QStringLiteral("Hors plage horaire"));
  m_label1[13]->setWordWrap(true);
  m_label1[13]->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Police(m_label1[13], 7);

  // Index 8 holds the caption of the period shown, in all three views; 0 to 6 are the day names.
  m_labelJour[8] = Controle<QLabel>(this, QStringLiteral("LabelJour8"), {8300, 150, 5000, 350});
  m_labelJour[8]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Police(m_labelJour[8], 11, true);
  // There is no label at index 7, so a loop over the whole array must skip it.
  m_labelJour[7] = nullptr;
  m_precedent = Controle<QLabel>(this, QStringLiteral("Precedent"), {13550, 130, 380, 380});
  m_suivant = Controle<QLabel>(this, QStringLiteral("Suivant"), {14100, 130, 380, 380});
  m_precedent->setPixmap(Controles::Image(QStringLiteral("PanneauPrecedent.png")));
  m_suivant->setPixmap(Controles::Image(QStringLiteral("PanneauSuivant.png")));
  // An arrow character stands in when the picture file gave nothing, so the button can still be
  // seen and clicked.
  if (m_precedent->pixmap().isNull()) m_precedent->setText(QStringLiteral("◀"));
  if (m_suivant->pixmap().isNull()) m_suivant->setText(QStringLiteral("▶"));
  Cliquable(m_precedent, [this] { Precedent_Click(); });
  Cliquable(m_suivant, [this] { Suivant_Click(); });

  for (int d = 0; d < 7; ++d) {
    const int gauche = kGaucheGrille + d * kLargeurJour;
    // The five weekdays get a tinted background, made before its column so that the column's lines
    // are painted over it.
    if (d < 5) {
      m_shape4[d] = Controle<QFrame>(this, QStringLiteral("Shape4%1").arg(d), {gauche + 15, kHautGrille, kLargeurJour - 30, kHauteurGrille});
      m_shape4[d]->setStyleSheet(QStringLiteral("background: #F5F8FC;"));
    }
    auto* colonne = new ColonneJour(this);
    colonne->setObjectName(QStringLiteral("Shape3%1").arg(d));
    colonne->setGeometry(Twips::Rectangle({gauche, kHautGrille, kLargeurJour, kHauteurGrille}));
    colonne->setFrameShape(QFrame::Box);
    colonne->setStyleSheet(QStringLiteral("#%1 { border: 1px solid #B4C3DC; }").arg(colonne->objectName()));
    // The column is not made by Controle, so it is entered here by hand; left out, it would keep
    // its design size while the rest of the grid stretched.
    m_controles << colonne;
    m_shape3[d] = colonne;

    m_labelJour[d] = Controle<QLabel>(this, QStringLiteral("LabelJour%1").arg(d), {gauche, 650, kLargeurJour, 300});
    m_labelJour[d]->setAlignment(Qt::AlignCenter);
    Police(m_labelJour[d], 10, true);
    m_labelJour2[d] = Controle<QLabel>(this, QStringLiteral("LabelJour2%1").arg(d), {gauche, 950, kLargeurJour, 280});
    m_labelJour2[d]->setAlignment(Qt::AlignCenter);
    // Receives the text of the events that TracerSemaine could not give a box, below the grid
    // whose design bottom is 7900.
    m_reste[d] = Controle<QLabel>(this, QStringLiteral("Reste%1").arg(d), {gauche + 30, 7950, kLargeurJour - 60, 1500});
    m_reste[d]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_reste[d]->setWordWrap(true);
    Police(m_reste[d], 7);
    m_loupe[d] = Controle<QLabel>(this, QStringLiteral("Loupe%1").arg(d), {gauche + kLargeurJour - 320, 660, 300, 300});
    m_loupe[d]->setPixmap(Controles::Image(QStringLiteral("Loupe.png")));
    if (m_loupe[d]->pixmap().isNull()) m_loupe[d]->setText(QStringLiteral("🔍"));
    // The magnifier stays hidden until TracerSemaine shows it for a day whose trace asks for it.
    m_loupe[d]->hide();
    Cliquable(m_labelJour[d], [this, d] { LabelJour_Click(d); });
    Cliquable(m_loupe[d], [this, d] { Loupe_Click(d); });
  }
}

void FormNewCal::ConstruireMois() {
  m_frameMois = Controle<QFrame>(this, QStringLiteral("FrameMois"), {2700, 950, 12200, 8550});
  m_frameMois->setAutoFillBackground(true);
  m_frameMois->setMouseTracking(true);
  m_frameMois->installEventFilter(this);
  // Six weeks of seven days, placed relative to the frame, hence the 2700 taken off. Cell 9 is in
  // column 2 of row 1: its number stands at left 800 + 3240 = 4040 and top 100 + 1400 = 1500, its
  // frame 200 lower.
  for (int i = 0; i < 42; ++i) {
    const int gauche = kGaucheGrille - 2700 + (i % 7) * kLargeurJour;
    const int haut = 100 + (i / 7) * 1400;
    m_numJour[i] = Controle<QLabel>(m_frameMois, QStringLiteral("NumJour%1").arg(i), {gauche, haut, kLargeurJour - 60, 200});
    m_numJour[i]->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    Police(m_numJour[i], 7, true);
    m_cj[i] = Controle<QFrame>(m_frameMois, QStringLiteral("CJ%1").arg(i), {gauche, haut + 200, kLargeurJour, 1200});
    // The style selects the frame by its name, so it does not spread to children. Columns 0 to 4
    // have the weekday tint, as in the week grid.
    m_cj[i]->setStyleSheet(QStringLiteral("#CJ%1 { border: 1px solid #B4C3DC; background: %2; }").arg(i).arg(i % 7 < 5 ? "#F5F8FC" : "white"));
  }
  m_frameMois->hide();
}

void FormNewCal::ConstruirePlanning() {
  m_framePlanning = Controle<QFrame>(this, QStringLiteral("FramePlanning"), {2700, 650, 12200, 8800});
  m_framePlanning->setFrameShape(QFrame::NoFrame);
  m_framePlanning->setAutoFillBackground(true);
  // Stacked from the bottom: the picture, the today marker, the strip, the list.
  m_imagePlanning = Controle<QLabel>(m_framePlanning, QStringLiteral("ImagePlanning"), {2375, 300, 9825, 8500});
  m_imagePlanning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_imagePlanning->setMouseTracking(true);
  m_imagePlanning->installEventFilter(this);
  m_imageJour = Controle<QLabel>(m_framePlanning, QStringLiteral("ImageJour"), {2375, 0, 300, 8800});
  m_imageJour->setScaledContents(true);
  m_imageJour->setPixmap(MarqueAujourdhui());
  // Lets the mouse through the marker, so a move over it still reaches the picture below and hides
  // the detail panel.
  m_imageJour->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Not entered in m_controles: its width depends on whole days, and ChargerPlanning sets it again
  // at each load.
  m_numJours = new BandeJours(m_framePlanning);
  m_numJours->setObjectName(QStringLiteral("NumJours"));
  m_numJours->setGeometry(Twips::Rectangle({2300, 60, 23000, 200}));
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSizeF(8.25);
  m_numJours->setFont(courier);
  m_listePlanning = Controle<QListWidget>(m_framePlanning, QStringLiteral("ListePlanning"), {0, 300, 2375, 8400});
  m_listePlanning->setFrameShape(QFrame::NoFrame);
  // Scrolling by item makes the scroll bar's value the index of the first visible row.
  // ListePlanning_Scroll relies on it to know how many rows the bars must move.
  m_listePlanning->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  m_listePlanning->setUniformItemSizes(true);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(9);
  m_listePlanning->setFont(arial);
  // Connected to the scroll bar itself, so wheel, keys and dragging all pass through the same
  // slot.
  connect(m_listePlanning->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ListePlanning_Scroll(); });
  connect(m_listePlanning, &QListWidget::itemDoubleClicked, this, [this] { ListePlanning_DblClick(); });
  m_framePlanning->hide();
  // Its left edge is the right-hand limit of the bars.
  m_image2 = Controle<QLabel>(this, QStringLiteral("Image2"), {14880, 650, 120, 8800});
}

// First opening: finishes the hour captions, translates, stretches, fills the users and draws the
// current week. The captions are changed before Dimensionner because the first stretch records the
// places it finds as the design places.
void FormNewCal::Ouvrir() {
  m_dernierTopIndex = 0;
  m_modeVue = Vue::Semaine;
  for (int i = 1; i <= 11; ++i) {
    // The row of underscores draws the hour's tick above its caption. Raising the label by 200
    // twips, so from 1300 to 1100 for the first one, and enlarging it to 700 makes room for that
    // extra line.
    m_label1[i]->setText(QStringLiteral("_______\n") + m_label1[i]->text());
    QRect place = Twips::DepuisPixels(m_label1[i]->geometry());
    place.setHeight(700);
    place.translate(0, -200);
    m_label1[i]->setGeometry(Twips::Rectangle(place));
  }
  // Forgets the last week drawn, so the first ChargerCalendrier does not stop at its same-week
  // test.
  m_debutDernierTrace = kTraceForce;
  m_utilisateurAffiche = Principale::Utilisateur();
  TraduireForm(this);
  Dimensionner();
  Fenetres::Decharger(NomsRapports::FormStats::Nom);
  // After the stretch, and before the first load, which needs no selection here because
  // m_utilisateurAffiche has been set above.
  RemplirUtilisateurs();
  setCursor(Qt::WaitCursor);
  m_dateConsultee = Horloge::Aujourdhui();
  m_nbCadres = 1;
  ChargerCalendrier();
  // The comparison is on the text: any ratio other than exactly "1" hides the planning's picture
  // and its caption.
  if (Principale::RatioDPI != u"1") {
    m_image11->hide();
    m_labelFree[9]->hide();
  }
  unsetCursor();
}

// Collects in twips what the main window, its banner, the bottom bar and the agenda panel take,
// and lets Calendrier::Dimensionner work out the screen's size and ratios. Without a main window,
// or with an unusable result, the design sizes stay and only the decorations are arranged.
void FormNewCal::Dimensionner() {
  const QWidget* principale = Fenetres::Instance(QString::fromLatin1(NomsShell::Principale::Nom));
  if (!principale) {
    DisposerDecors();
    return;
  }
  Calendrier::Fenetre m;
  m.largeur = Twips::DepuisPixels(principale->width());
  // The added constant makes up for the frame: a height of 800 pixels at 15 twips each gives 12000
  // + 420 = 12420.
  m.hauteur = Twips::DepuisPixels(principale->height()) + kCadrePrincipale;
  m.hauteurBandeau = Twips::DepuisPixels(
      Fenetres::Demander(QString::fromLatin1(NomsShell::Principale::Nom), NomsShell::Principale::HauteurBandeau).toInt());
  m.hauteurBasDePage = Twips::DepuisPixels(PlaceBasDePage().height());
  if (Fenetres::FormChargee(NomsAgenda::FormListeActions::Nom))
    if (const QWidget* agenda = Fenetres::Enveloppe(NomsAgenda::FormListeActions::Nom)) m.largeurAgenda = Twips::DepuisPixels(agenda->width());
  const Calendrier::Dimensions d = Calendrier::Dimensionner(m, kLargeurConception, kHauteurConception);
  // Etirer divides by both ratios, so a zero or negative value must be stopped here.
  if (d.largeur <= 0 || d.hauteur <= 0 || d.rW <= 0 || d.rH <= 0) {
    DisposerDecors();
    return;
  }
  // Kept because resizeEvent starts from these figures when the screen receives less room than
  // asked for.
  m_dimensions = d;
  Etirer(d);
}

void FormNewCal::Etirer(const Calendrier::Dimensions& d) {
  // The resize below calls resizeEvent while this method is still running; the flag makes that
  // call return at once instead of stretching a second time.
  m_etirement = true;
  m_rW = d.rW;
  m_rH = d.rH;
  const QSize taille(Twips::VersPixels(d.largeur), Twips::VersPixels(d.hauteur));
  if (size() != taille) resize(taille);
  for (QWidget* controle : m_controles) {
    // Each stretch starts again from the design places.
    const QRect t = m_conception.contains(controle) ? m_conception.value(controle) : Twips::DepuisPixels(controle->geometry());
    // The first stretch records the place found; later ones write the same value back. Stretching
    // the current geometry instead would add up rounding errors and ratios.
    m_conception.insert(controle, t);
    // The ratios divide, so a value above 1 shrinks. With m_rW at 1.25, a column at 3500 and 1620
    // wide moves to 2800 and becomes 1296 wide.
    controle->setGeometry(Twips::Rectangle(QRect(qRound(t.left() / m_rW), qRound(t.top() / m_rH), qRound(t.width() / m_rW), qRound(t.height() / m_rH))));
  }
  // Comes after the loop because it places things against the columns and frames just stretched.
  DisposerDecors();
  // resizeEvent compares with this size and does nothing when the controls already fit it.
  m_tailleEtiree = size();
  m_etirement = false;
}

// Sets what must not simply follow the ratios: backgrounds against their columns, magnifiers at
// their own size, fonts, and contents under bands of fixed height. It works from current places,
// so it can be called again without harm.
void FormNewCal::DisposerDecors() {
  for (int i = 0; i < 5; ++i) {
    // One pixel inside the column on both sides, so the column's border stays visible, and at the
    // bottom so that the lines are painted over the tint.
    m_shape4[i]->setGeometry(m_shape3[i]->x() + 1, m_shape4[i]->y(), m_shape3[i]->width() - 2, m_shape4[i]->height());
    m_shape4[i]->lower();
  }
  for (int i = 0; i < 7; ++i) {
    // The stretch has scaled the label but not the picture in it, so the label takes the picture's
    // size again, or the text's when there is no picture, and is set against the column's right
    // edge.
    const QSize naturelle = m_loupe[i]->pixmap().isNull() ? m_loupe[i]->sizeHint() : m_loupe[i]->pixmap().size();
    m_loupe[i]->resize(naturelle);
    m_loupe[i]->move(m_shape3[i]->x() + m_shape3[i]->width() - naturelle.width() - Twips::VersPixels(20), m_loupe[i]->y());
  }
  const int largeur = Twips::DepuisPixels(width());
  for (const int i : {6, 7, 9}) Police(m_labelFree[i], Calendrier::TaillePoliceBoutons(largeur));
  Police(m_label1[0], Calendrier::TaillePoliceTitre(largeur), true);
  for (const int i : {0, 1, 2, 4}) PoliceQuiTient(m_labelFree[i], m_taillePoliceCadres);
  // The side panels' contents, below their header band.
  m_shape6->setGeometry(m_shape6->x(), Twips::VersPixels(345), m_shape6->width(), m_cadreTypes->height() - Twips::VersPixels(370));
  m_utilisateurs->setGeometry(m_utilisateurs->x(), Twips::VersPixels(345), m_utilisateurs->width(),
                              m_cadreUtilisateurs->height() - Twips::VersPixels(370));
  // The list's place is fixed in twips and not stretched, because the rows of the list must stay
  // level with the bars beside them.
  m_listePlanning->setGeometry(0, Twips::VersPixels(300), Twips::VersPixels(2375), m_framePlanning->height() - Twips::VersPixels(315));
  if (Calendrier::GrandsNomsDeJours(largeur))
    for (int d = 0; d < 7; ++d) Police(m_labelJour[d], 16, true);
}

void FormNewCal::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // Once shown, the screen may be given less than the opening asked for (its
  // child window's frame counts in the free part of the main window): the
  // controls are stretched to what it has and the period is drawn again.
  if (!m_place || m_etirement || size() == m_tailleEtiree || m_dimensions.largeur <= 0) return;
  // Reached once showEvent has placed the screen, outside a running stretch, and when the size
  // differs from the last one stretched to.
  Etirer(Calendrier::AjusterALaPlace(m_dimensions, Twips::DepuisPixels(width()), Twips::DepuisPixels(height())));
  // The event boxes are not in m_controles: their places are computed from the columns, so a
  // stretch alone would leave them where the old grid was.
  ActualiserCalendrier();
}

void FormNewCal::RemplirUtilisateurs() {
  // The base is opened when a service is set; otherwise a null pointer is passed and the list is
  // built without reading it.
  auto base = Principale::MonService().isEmpty() ? std::shared_ptr<Base>() : OuvrirBase();
  const Calendrier::ListeUtilisateurs liste =
      Calendrier::ConstruireListeUtilisateurs(base.get(), Principale::MonService(), Principale::ListeUtilisateurs, Principale::Utilisateur());
  m_utilisateurs->clear();
  for (const Calendrier::Utilisateur& u : liste.elements) m_utilisateurs->addItem(new QListWidgetItem(IconeUtilisateur(u.image), u.nom));
  // A negative selection means no row to choose, and the list is then left as filled.
  if (liste.selection >= 0) m_utilisateurs->setCurrentRow(liste.selection);
  // Without the right to see others' calendars the list cannot move, so that
  // no later click takes another login from it.
  m_utilisateurs->setEnabled(Habilitation(Droit::ConsultationAutrui));
}

void FormNewCal::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // The placement happens on the first show and not again, so hiding and showing the screen keeps
  // the place the user gave it.
  if (m_place) return;
  // Set before the wrapper is resized below: resizeEvent ignores sizes while it is false, and the
  // controls would not follow the room actually given.
  m_place = true;
  // At the top left of the main window's client area, as large as the
  // opening made it, its frame included, and never over the bottom bar nor
  // the agenda panel: a click that brings it to the front would show it
  // over them.
  if (QWidget* enveloppe = Fenetres::Enveloppe(NomsAgenda::FormNewCal::Nom); enveloppe && enveloppe != this) {
    enveloppe->move(0, 0);
    QSize taille = size() + QSize(enveloppe->width() - width(), enveloppe->height() - height());
    // boundedTo takes the smaller figure in each direction: 1016 x 700 wanted in 900 x 800 free
    // gives 900 x 700. Without a known free area the wanted size is kept.
    if (const std::optional<QSize> libre = PlaceLibre(enveloppe)) taille = taille.boundedTo(*libre);
    enveloppe->resize(taille);
  }
}

// Starts from the host's whole area and cuts off the bottom bar, then the agenda panel. The result
// is a size counted from the top left corner, where showEvent has just moved the wrapper.
std::optional<QSize> FormNewCal::PlaceLibre(const QWidget* enveloppe) {
  const QWidget* hote = enveloppe->parentWidget();
  if (!hote) return std::nullopt;
  QRect libre = hote->rect();
  const auto voisin = [&](const QString& nom) -> const QWidget* {
    const QWidget* autre = Fenetres::FormChargee(nom) ? Fenetres::Enveloppe(nom) : nullptr;
    // A neighbour counts if it is visible, has the same host and is not the wrapper itself;
    // coordinates from another parent could not be compared with libre.
    return autre && autre != enveloppe && autre->parentWidget() == hote && autre->isVisible() ? autre : nullptr;
  };
  if (const QRect bas = PlaceBasDePage(); !bas.isNull()) {
    // The bar's place is turned from global into host coordinates. QRect's bottom is the last line
    // included, so a bar starting at 600 gives a bottom of 599 and a height of 600.
    const int haut = hote->mapFromGlobal(bas.topLeft()).y();
    if (haut > 0) libre.setBottom(std::min(libre.bottom(), haut - 1));
  }
  // A panel at the host's left edge is passed over, since cutting there would leave no width at
  // all.
  if (const QWidget* agenda = voisin(NomsAgenda::FormListeActions::Nom); agenda && agenda->x() > 0)
    libre.setRight(std::min(libre.right(), agenda->x() - 1));
  // nullopt tells the caller that there is no usable limit, which differs from a limit of zero.
  if (libre.width() <= 0 || libre.height() <= 0) return std::nullopt;
  return libre.size();
}

// An answer that holds no rectangle becomes a null QRect: PlaceLibre then skips the bar, and
// Dimensionner counts a height of 0.
QRect FormNewCal::PlaceBasDePage() {
  return Fenetres::Demander(QString::fromLatin1(NomsShell::FormBasDePage::Nom), NomsShell::FormBasDePage::PlaceFenetre).toRect();
}

// Gathers the state that both the week and the month drawing need, read at the moment of the call,
// so that a drawing works from one consistent set of values.
Calendrier::Demande FormNewCal::Demande() const {
  Calendrier::Demande demande;
  demande.consultee = m_dateConsultee;
  demande.utilisateurAffiche = m_utilisateurAffiche;
  demande.login = Principale::Utilisateur();
  // The tick is passed on even when the box is disabled, because isChecked does not look at the
  // enabled state.
  for (int i = 0; i < 6; ++i) demande.filtre.coches[i] = m_types[i]->isChecked();
  demande.recurrents = Principale::Recurrents;
  demande.aujourdhui = Horloge::Aujourdhui();
  return demande;
}

// The desktop calendar's appointments of the week, occurrences included,
// in start order; none, and no message, when it cannot be read.
QList<Calendrier::RendezVousSemaine> FormNewCal::ChargerRdvOutlook(const QDate& debut, const QDate& fin) {
  QList<Calendrier::RendezVousSemaine> rendezVous;
  Outlook::PasserelleOutlook& outlook = Outlook::PasserelleOutlookCourante();
  // Outlook may be absent or fail to answer: both cases return an empty list, so the week is drawn
  // with the journal's events alone.
  if (!outlook.Disponible()) return rendezVous;
  // Both ends are at midnight. TracerSemaine passes the next Monday as the end, so the whole of
  // Sunday is covered.
  const auto occurrences = outlook.OccurrencesEntre(QDateTime(debut, QTime(0, 0)), QDateTime(fin, QTime(0, 0)));
  if (!occurrences.EstValeur()) return rendezVous;
  for (const Outlook::RendezVous& r : occurrences.Valeur()) rendezVous.append({r.debut, r.duree, r.sujet});
  return rendezVous;
}

// Loads the week or the month, and returns early for the planning, which has its own loader. The
// Monday of the date consulted is the key for skipping: callers that changed something other than
// the date must reset m_debutDernierTrace first, or nothing is redrawn.
void FormNewCal::ChargerCalendrier() {
  // A full load replaces whatever MajEvt had changed box by box, so printing needs no extra
  // redraw.
  m_cadresModifies = false;
  if (m_modeVue == Vue::Planning) return;
  Fenetres::Decharger(NomsShell::FormAccueil::Nom);
  const QDate lundi = Calendrier::LundiAffiche(m_dateConsultee);
  // Moving from a Tuesday to the Thursday of the same week gives the same Monday and stops here.
  if (lundi == m_debutDernierTrace) return;
  m_debutDernierTrace = lundi;
  m_debutPeriode = lundi;
  m_nbCadres = 1;
  // Empties the week's slots kept for printing; TracerSemaine fills them again and the month
  // leaves them empty.
  m_cases = Calendrier::CasesSemaine();
  if (m_modeVue == Vue::Mois)
    TracerMois();
  else
    TracerSemaine();
}

void FormNewCal::TracerSemaine() {
  // The month and planning views disable these three types, so coming back to the week must enable
  // them again.
  for (const int i : {2, 3, 4}) m_types[i]->setEnabled(true);
  m_frameMois->hide();
  setCursor(Qt::WaitCursor);
  // Lets the wait cursor and the uncovered grid be painted before the reading below keeps the
  // event loop busy.
  QCoreApplication::processEvents();
  m_label1[0]->setText(Traduire(QStringLiteral("Calendrier hebdomadaire")));
  // The end is the following Monday, the first day not shown. MajEvt uses the same two limits to
  // decide whether an event belongs to the week.
  m_finPeriode = m_debutPeriode.addDays(7);

  // Measured on the columns as they stand now, so the boxes fit the current stretch.
  const Calendrier::GeometrieSemaine grille = GrilleSemaine();
  Calendrier::Demande demande = Demande();
  // Desktop appointments are added when the login looks at their own calendar, and not under
  // another user's name.
  if (m_utilisateurAffiche == Principale::Utilisateur()) demande.rendezVousOutlook = ChargerRdvOutlook(m_debutPeriode, m_finPeriode);
  Calendrier::Selection selection;
  // If the base cannot be opened the selection stays empty, and the grid is still drawn with its
  // days and dates.
  if (auto base = OuvrirBase()) selection = Calendrier::SelectionSemaine(*base, m_utilisateurAffiche, m_debutPeriode, demande.filtre);
  QCoreApplication::processEvents();
  const Calendrier::TraceSemaine trace = Calendrier::TracerSemaine(selection.lignes, demande, grille);

  m_labelJour[8]->setText(trace.legende);
  for (int d = 0; d < 7; ++d) {
    m_labelJour[d]->setText(trace.nomsJours[d]);
    m_labelJour2[d]->setText(trace.datesJours[d]);
    QString reste = trace.reste[d];
    // Stored texts end their lines with CR LF; they are reduced to LF for display, as Garnir does
    // for the boxes.
    reste.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_reste[d]->setText(reste.trimmed());
    m_loupe[d]->setVisible(trace.loupe[d]);
  }
  // Kept for ImageImprimer_Click, which prints the slots and does not read the journal again.
  m_cases = trace.cases;
  m_boites = trace.boites;
  PoserBoites();
  unsetCursor();
}

// Draws the month over the week grid, which stays underneath. The frame is shown and raised before
// the drawing, and PoserBoites then raises the boxes above it, since they are children of the
// screen and not of the frame.
void FormNewCal::TracerMois() {
  m_frameMois->show();
  m_frameMois->raise();
  setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  m_label1[0]->setText(Traduire(QStringLiteral("Calendrier mensuel")));

  const Calendrier::GeometrieMois grille = GrilleMois();
  const Calendrier::Demande demande = Demande();
  Calendrier::Selection selection;
  if (auto base = OuvrirBase()) selection = Calendrier::SelectionMois(*base, m_utilisateurAffiche, m_dateConsultee);
  const Calendrier::TraceMois trace = Calendrier::TracerMois(selection.lignes, demande, grille);

  m_labelJour[8]->setText(trace.legende);
  // Kept so that a click can later be turned back into a day: GeometrieCurseur passes this offset
  // along with the cells.
  m_decalageMois = trace.decalage;
  for (int i = 0; i < 42; ++i) {
    if (i < 7) {
      m_labelJour2[i]->clear();
      // The overflow lists belong to the week.
      m_loupe[i]->hide();
    }
    m_cj[i]->setVisible(trace.visibles[i]);
    // The numbers of the first 27 cells keep their visibility and depend on their text; from index
    // 27 on, the number disappears together with its cell.
    if (i >= 27) m_numJour[i]->setVisible(trace.visibles[i]);
    m_numJour[i]->setText(trace.numeros[i]);
    if (i < 41) m_textesLignes[i] = trace.textesLignes[i];
  }
  m_boites = trace.boites;
  PoserBoites();
  // PoserBoites has just raised the boxes, so the detail panel must be raised after it to open
  // above them.
  m_frmDetail->raise();
  // These types have no use in this view; TracerSemaine enables them again.
  for (const int i : {2, 3, 4}) m_types[i]->setEnabled(false);
  unsetCursor();
}

QWidget* FormNewCal::Cadre(int index) {
  // The pool grows on demand and its boxes are reused from one drawing to the next. Asking for
  // index 2 of an empty pool creates three boxes, named CadreEvt11 to CadreEvt13. Indices must
  // stay stable, because mouse handlers find a box's data by its position.
  while (m_cadres.size() <= index) {
    QWidget* cadre = ControlesPartages::Creer(QString::fromLatin1(ControlesPartages::CadreEvt), this);
    // The shared factory may return nothing; a BoiteEvenement then takes its place, so the pool
    // does not hold a null pointer.
    if (!cadre) cadre = BoiteSimple(this);
    cadre->setObjectName(QStringLiteral("CadreEvt1%1").arg(m_cadres.size() + 1));
    m_cadres << cadre;
    // Connected once, at creation: doing it at each drawing would report the same press several
    // times.
    BrancherCadre(cadre);
  }
  return m_cadres.at(index);
}

void FormNewCal::Garnir(QWidget* cadre, const Calendrier::Boite& boite) {
  QString texte = boite.texte;
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A plain label takes just the text. Other boxes receive properties by name, and TexteCadre and
  // DataCadre read Text and Data back from them.
  if (auto* libelle = qobject_cast<QLabel*>(cadre)) {
    libelle->setText(texte);
  } else {
    cadre->setProperty("Text", texte);
    cadre->setProperty("Data", boite.data);
    cadre->setProperty("BackColor", boite.couleur);
  }
  cadre->setGeometry(Twips::Rectangle(boite.geometrie));
}

// Requires index to exist in m_boites; the widget itself is created if needed. Raising it puts it
// above the grid and the month frame, which are its siblings.
void FormNewCal::PoserCadre(int index) {
  QWidget* cadre = Cadre(index);
  Garnir(cadre, m_boites.at(index));
  cadre->show();
  cadre->raise();
}

void FormNewCal::PoserBoites() {
  for (int i = 0; i < m_boites.size(); ++i) PoserCadre(i);
  // Boxes left from a fuller drawing are hidden and not deleted, ready for the next one.
  for (qsizetype i = m_boites.size(); i < m_cadres.size(); ++i) m_cadres.at(i)->hide();
  // One more than the number of boxes: with 5 boxes it is 6, the used slots are 0 to 4, and MajEvt
  // puts a new event in slot 5.
  m_nbCadres = int(m_boites.size()) + 1;
}

// The planning uses the same pool, but a bar may exist and stay hidden because its row is scrolled
// out. Bar i must stay in slot i, since ListePlanning_Scroll moves them by that index.
void FormNewCal::PoserBarres() {
  for (int i = 0; i < m_barres.size(); ++i) {
    QWidget* cadre = Cadre(i);
    Garnir(cadre, m_barres.at(i).boite);
    cadre->setVisible(m_barres.at(i).visible);
    cadre->raise();
  }
  for (qsizetype i = m_barres.size(); i < m_cadres.size(); ++i) m_cadres.at(i)->hide();
  m_nbCadres = int(m_barres.size()) + 1;
}

QList<QWidget*> FormNewCal::CadresVisibles() const {
  QList<QWidget*> visibles;
  // isHidden looks at the box's own state; isVisible would also be false while the whole screen is
  // hidden.
  for (QWidget* cadre : m_cadres)
    if (!cadre->isHidden()) visibles << cadre;
  return visibles;
}

// Reads the events, fills the company list and sets the bars beside it. The order matters: old
// bars are hidden and the first-row index reset before the reading, and the scroll slot is kept
// silent until list and bars agree.
void FormNewCal::ChargerPlanning() {
  m_cadresModifies = false;
  // Clearing and filling the list moves the scroll bar; the flag makes ListePlanning_Scroll ignore
  // this, as it would shift bars not yet set.
  m_chargementPlanning = true;
  Calendrier::DemandePlanning demande;
  demande.consultee = m_dateConsultee;
  demande.utilisateurAffiche = m_utilisateurAffiche;
  demande.login = Principale::Utilisateur();
  for (int i = 0; i < 6; ++i) demande.filtre.coches[i] = m_types[i]->isChecked();
  m_debutPeriode = Calendrier::DebutPlanning(m_dateConsultee);
  m_labelJour[8]->setText(Calendrier::LegendePlanning(m_debutPeriode));
  m_listePlanning->clear();
  setCursor(Qt::WaitCursor);
  for (QWidget* cadre : m_cadres) cadre->hide();
  m_barres.clear();
  m_numJours->setText(Calendrier::BandeJours(m_dateConsultee));
  // The strip ends where the bars end (Image2, or the frame's edge before it),
  // on a whole day.
  const int limite = Twips::DepuisPixels(std::min(m_image2->x() - m_framePlanning->x(), m_framePlanning->width()));
  m_numJours->setGeometry(Twips::VersPixels(2300), m_numJours->y(), Twips::VersPixels(Calendrier::LargeurBandeJours(2300, limite)),
                          Twips::VersPixels(200));
  m_textesLignes = QStringList(Calendrier::kBarresMax);
  m_nbCadres = 1;
  m_dernierTopIndex = 0;

  // These measures are kept in a member because scrolling later uses the same limits to decide
  // which bars show.
  m_grillePlanning.cadre = Twips::DepuisPixels(m_framePlanning->geometry());
  m_grillePlanning.largeurListe = Twips::DepuisPixels(m_listePlanning->width());
  m_grillePlanning.gaucheImage2 = Twips::DepuisPixels(m_image2->x());
  Calendrier::Selection selection;
  if (auto base = OuvrirBase()) selection = Calendrier::SelectionPlanning(*base, demande);
  QCoreApplication::processEvents();
  const Calendrier::TracePlanning trace = Calendrier::TracerPlanning(selection.lignes, demande, m_grillePlanning, Horloge::Aujourdhui());
  m_imageJour->setGeometry(Twips::VersPixels(trace.gaucheAujourdhui), 0, Twips::VersPixels(300), m_framePlanning->height());
  // With no event, one blank row is added without company data and the method stops; the bars are
  // already hidden and m_barres is empty. The flag and the cursor must be restored on this path
  // too.
  if (selection.lignes.isEmpty()) {
    m_listePlanning->addItem(QStringLiteral(" "));
    m_chargementPlanning = false;
    unsetCursor();
    return;
  }
  // The rows get the height constant by which the bars are moved, so a company and its bar stay
  // level.
  const QSize hauteurLigne(0, Twips::VersPixels(Calendrier::kHauteurLignePlanning));
  for (const Calendrier::LignePlanning& ligne : trace.lignes) {
    auto* element = new QListWidgetItem(ligne.texte);
    // The company number travels with the row and is what a double-click opens.
    element->setData(Qt::UserRole, ligne.numSoc);
    element->setSizeHint(hauteurLigne);
    m_listePlanning->addItem(element);
  }
  m_barres = trace.barres;
  PoserBarres();
  m_textesLignes = trace.textesLignes;
  // Back to the first row, in agreement with m_dernierTopIndex set to 0 above, before the scroll
  // slot is allowed to work again.
  m_listePlanning->verticalScrollBar()->setValue(0);
  m_chargementPlanning = false;
  unsetCursor();
  // Said last, once the planning is drawn and the normal cursor is back, because the message waits
  // for an answer.
  if (trace.plafond) AfficherMessage(Calendrier::kMessagePlafond, 0);
}

void FormNewCal::ListePlanning_Scroll() {
  if (m_chargementPlanning) return;
  const int premiere = m_listePlanning->verticalScrollBar()->value();
  if (premiere == m_dernierTopIndex) return;
  // The bars move where they stand; the screen is only kept from painting meanwhile.
  setUpdatesEnabled(false);
  setCursor(Qt::WaitCursor);
  // Rows scrolled since the last call. Going from first row 2 to 5 gives 3, and the bars go up by
  // three row heights; scrolling back gives a negative number and brings them down.
  const int d = premiere - m_dernierTopIndex;
  for (int i = 0; i < m_barres.size(); ++i) {
    Calendrier::BarrePlanning& barre = m_barres[i];
    // The stored geometry moves too, including that of hidden bars, so that a bar coming back into
    // view is at its right height.
    barre.boite.geometrie.translate(0, -d * Calendrier::kHauteurLignePlanning);
    barre.visible = Calendrier::BarreVisible(barre.boite.geometrie, m_grillePlanning);
    QWidget* cadre = m_cadres.value(i);
    if (!cadre) continue;
    cadre->move(cadre->x(), Twips::VersPixels(barre.boite.geometrie.top()));
    cadre->setVisible(barre.visible);
  }
  m_dernierTopIndex = premiere;
  unsetCursor();
  setUpdatesEnabled(true);
}

void FormNewCal::ListePlanning_DblClick() {
  const QListWidgetItem* ligne = m_listePlanning->currentItem();
  // A current row that is not selected does not count as chosen.
  if (!ligne || !ligne->isSelected()) return;
  const QVariant numSoc = ligne->data(Qt::UserRole);
  // The blank row of an empty planning names no company.
  if (!numSoc.isValid()) return;
  setCursor(Qt::WaitCursor);
  Fenetres::Charger(NomsSocietes::FormProspect::Nom);
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, numSoc.toInt());
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
  unsetCursor();
}

// The agendas are synchronised first and the view is loaded again after, so that what came in is
// shown. Each one runs if its setting is ticked.
void FormNewCal::ImageSynchro_Click() {
  setCursor(Qt::WaitCursor);
  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1) SynchroAgendaOutlook();
  if (Principale::Coche(QStringLiteral("UseGoogleAccount")) == 1) SynchroAgendaGoogle();
  m_debutDernierTrace = kTraceForce;
  Recharger();
  unsetCursor();
  // The contacts' export comes after the view is drawn again.
  if (Contexte::Parametres().syncContMSO == 1) SyncContactOutlook();
}

// Redraws even when the week has not changed. Journal changes and a new screen size both come
// through here.
void FormNewCal::ActualiserCalendrier() {
  m_debutDernierTrace = kTraceForce;
  Recharger();
}

// Chooses the loader for the view shown. For the week and month it does not force anything: the
// caller must have reset m_debutDernierTrace if the date stays in the same week.
void FormNewCal::Recharger() {
  if (m_modeVue == Vue::Planning)
    ChargerPlanning();
  else
    ChargerCalendrier();
}

// PeriodeVoisine receives the view, so the same arrow can move by a different step in each one.
void FormNewCal::Precedent_Click() { AllerA(Calendrier::PeriodeVoisine(m_dateConsultee, m_modeVue, false)); }

void FormNewCal::Suivant_Click() { AllerA(Calendrier::PeriodeVoisine(m_dateConsultee, m_modeVue, true)); }

// The week view tells the agenda panel the day it moved to.
void FormNewCal::AllerA(const QDate& jour) {
  m_dateConsultee = jour;
  setCursor(Qt::WaitCursor);
  Recharger();
  unsetCursor();
  // The panel is left alone in the other views, and it is not opened when it is closed.
  if (m_modeVue != Vue::Semaine || !Fenetres::FormChargee(NomsAgenda::FormListeActions::Nom)) return;
  if (auto* panneau = qobject_cast<FormListeActions*>(Fenetres::Instance(NomsAgenda::FormListeActions::Nom)))
    panneau->MontrerJour(m_dateConsultee);
}

void FormNewCal::Image10_Click() {
  m_framePlanning->hide();
  m_modeVue = Vue::Semaine;
  // The Monday is often the same after a change of view, so without this reset the load would stop
  // and leave the former view's boxes.
  m_debutDernierTrace = kTraceForce;
  ChargerCalendrier();
}

void FormNewCal::Image9_Click() {
  m_framePlanning->hide();
  m_modeVue = Vue::Mois;
  m_debutDernierTrace = kTraceForce;
  ChargerCalendrier();
}

// Goes through the caption's handler, which first takes the user from the list's selection and
// then enters the planning.
void FormNewCal::Image11_Click() { LabelFree_Click(9); }

void FormNewCal::Image12_Click() {
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 13);
}

void FormNewCal::ListeUtilisateurs_ItemClick(int index) {
  // The right is checked again here, although the list is disabled without it, so another caller
  // of this method meets the same rule.
  if (!Habilitation(Droit::ConsultationAutrui)) return;
  const QListWidgetItem* item = m_utilisateurs->item(index);
  if (!item) return;
  setCursor(Qt::WaitCursor);
  m_debutDernierTrace = kTraceForce;
  // Set before Recharger, which reads it to choose whose events to select.
  m_utilisateurAffiche = item->text();
  Recharger();
  show();
  unsetCursor();
}

void FormNewCal::TypesActions_Click(int index) {
  m_debutDernierTrace = kTraceForce;
  setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  // Type 5 excludes types 0 and 1: while it is ticked those two cannot be changed, though they
  // keep their ticks.
  if (index == 5) {
    m_types[0]->setEnabled(!m_types[5]->isChecked());
    m_types[1]->setEnabled(!m_types[5]->isChecked());
  }
  Recharger();
  unsetCursor();
}

void FormNewCal::LabelJour_Click(int) {
  Fenetres::Appeler(NomsShell::FormPopMenu::Nom, NomsShell::FormPopMenu::OuvrirPage, 11);
}

void FormNewCal::Loupe_Click(int index) { LabelJour_Click(index); }

void FormNewCal::LabelFree_Click(int index) {
  QLabel* libelle = index >= 0 && index < int(m_labelFree.size()) ? m_labelFree.at(index) : nullptr;
  // Whose calendar the next load shows: the (last) selected login, else the
  // current user's.
  m_utilisateurAffiche.clear();
  setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  if (libelle) libelle->setCursor(Qt::WaitCursor);
  // The loop does not stop at the first match, so the selected row lowest in the list wins: with
  // rows 1 and 4 selected, row 4 gives the user, whichever was clicked first.
  for (int i = 0; i < m_utilisateurs->count(); ++i)
    if (m_utilisateurs->item(i)->isSelected()) m_utilisateurAffiche = m_utilisateurs->item(i)->text();
  if (m_utilisateurAffiche.isEmpty()) m_utilisateurAffiche = Principale::Utilisateur();
  // The user is settled before any of these actions, since the synchronisation and the planning
  // both load with it.
  if (index == 3) ImageImprimer_Click();
  if (index == 5) ImageSynchro_Click();
  if (index == 8 || index == 9) EntrerPlanning();
  unsetCursor();
  if (libelle) libelle->setCursor(Qt::PointingHandCursor);
}

// The view is changed and the frame raised before ChargerPlanning, which measures the frame and
// sets the bars above it.
void FormNewCal::EntrerPlanning() {
  m_modeVue = Vue::Planning;
  setCursor(Qt::WaitCursor);
  m_label1[0]->setText(QStringLiteral("Planning"));
  m_frmDetail->hide();
  m_framePlanning->show();
  m_framePlanning->raise();
  m_imagePlanning->setPixmap(Controles::Image(QStringLiteral("Planning.jpg")));
  m_listePlanning->show();
  QCoreApplication::processEvents();
  ChargerPlanning();
  // The states of the type boxes depend on the view: type 5 is available here, 2 to 4 are not, and
  // 0 and 1 follow the tick of type 5 as in TypesActions_Click.
  m_types[5]->setEnabled(true);
  for (const int i : {2, 3, 4}) m_types[i]->setEnabled(false);
  for (const int i : {0, 1}) m_types[i]->setEnabled(!m_types[5]->isChecked());
}

void FormNewCal::DateConsult_Change() {
  const std::optional<QDateTime> lue = Dates::LireDate(m_dateConsult->text().trimmed());
  // Called at every change of the text, so half-typed dates arrive here; what cannot be read
  // leaves the current date and view as they are.
  if (!lue || !lue->date().isValid()) return;
  m_dateConsultee = lue->date();
  // Does nothing more if the date falls in the week already drawn, or in the planning view.
  ChargerCalendrier();
}

// Two tasks share this filter: running the action of a widget registered by Cliquable, and hiding
// the detail panel when the pointer leaves a box for one of three backgrounds.
bool FormNewCal::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::MouseButtonRelease) {
    const auto clic = m_clics.find(objet);
    // A left release counts as the click, and returning true ends the event there so the widget
    // does not handle it as well.
    if (clic != m_clics.end() && static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
      clic.value()();
      return true;
    }
  }
  if (evenement->type() == QEvent::MouseMove) {
    if (objet == m_frameMois || objet == m_frmDetail || objet == m_imagePlanning) m_frmDetail->hide();
  }
  return QWidget::eventFilter(objet, evenement);
}

// The calendar screen's event boxes under the mouse: the detail panel and
// the time label of a hover, the drag that re-plans an event and its glide
// back, the double-click into the action editor, a new action on a free
// place of the grids, the event menu, and the refresh of one event. The
// rules are agenda/CadresEvenements.

void FormNewCal::PreparerCadres() {
  // The columns and their backgrounds need tracking as well as the screen: a hover over them
  // reaches mouseMoveEvent through them, and without it the time label would appear only with a
  // button held.
  setMouseTracking(true);
  for (QFrame* colonne : m_shape3)
    if (colonne) colonne->setMouseTracking(true);
  for (QFrame* fond : m_shape4)
    if (fond) fond->setMouseTracking(true);

  // The detail panel: the title band with the company, the text below.
  const auto place = [this](int gauche, int haut, int largeur, int hauteur) {
    // Applies the same division as Etirer: with a ratio of 1.25 the panel's 1980 twips become
    // 1584.
    return QRect(qRound(gauche / m_rW), qRound(haut / m_rH), qRound(largeur / m_rW), qRound(hauteur / m_rH));
  };
  // Keeps the corner and changes the size; AfficherDetail chooses the corner at each hover.
  m_frmDetail->setGeometry(Twips::Rectangle(QRect(Twips::DepuisPixels(m_frmDetail->geometry()).topLeft(), place(0, 0, 1980, 1470).size())));
  m_frmDetail->setStyleSheet(QStringLiteral("#FrmDetail { background: #FFFFF0; border: 1px solid #4D74AD; }"));
  if (auto* legende = m_frmDetail->findChild<QLabel*>(QStringLiteral("Legende"))) legende->hide();
  if (auto* bande = m_frmDetail->findChild<QFrame*>(QStringLiteral("Shape5"))) {
    bande->setGeometry(Twips::Rectangle(place(0, 0, 1980, 255)));
    bande->setStyleSheet(QStringLiteral("background: #4D74AD;"));
  }
  // Label3 carries the title in the band and Label2 the text below; AfficherDetail fills them by
  // these names.
  if (auto* titre = m_frmDetail->findChild<QLabel*>(QStringLiteral("Label3"))) {
    titre->setGeometry(Twips::Rectangle(place(30, 30, 1920, 210)));
    titre->setWordWrap(false);
    titre->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // Raised above the band, which was created after it and would hide it.
    titre->raise();
  }
  if (auto* corps = m_frmDetail->findChild<QLabel*>(QStringLiteral("Label2"))) {
    corps->setGeometry(Twips::Rectangle(place(60, 255, 1830, 1170)));
    corps->setWordWrap(true);
    corps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  m_heure->setStyleSheet(QStringLiteral("color: #4D74AD; font-weight: bold;"));
  // Its text clear of the box it stands above.
  m_heure->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  m_menuEvt = new QMenu(this);
  m_menuEvt->setObjectName(QStringLiteral("MenuEvt"));
  const auto element = [this](const char* nom, const QString& libelle, void (FormNewCal::*clic)()) {
    QAction* action = m_menuEvt->addAction(libelle);
    // The name is needed later: OuvrirMenu finds by it the entries it enables or disables.
    action->setObjectName(QString::fromLatin1(nom));
    connect(action, &QAction::triggered, this, clic);
    return action;
  };
  m_menuEvt->setDefaultAction(element("MenuEditerEvt", QStringLiteral("Editer l'évènement"), &FormNewCal::MenuEditerEvt_Click));
  element("MenuImprEVT", QStringLiteral("Imprimer l'évènement"), &FormNewCal::MenuImprEVT_Click);
  element("MenuConsulterSociete", QStringLiteral("Consulter la société"), &FormNewCal::MenuConsulterSociete_Click);
  m_menuEvt->addSeparator()->setObjectName(QStringLiteral("TR"));
  element("MenuMarquerRealise", QStringLiteral("Marquer comme réalisé"), &FormNewCal::MenuMarquerRealise_Click);
  element("MenuSupprimerEvt", QStringLiteral("Supprimer"), &FormNewCal::MenuSupprimerEvt_Click);

  // Drives the glide of a refused box back to its start. It stays stopped until CommencerRetour.
  m_minuterieRetour = new QTimer(this);
  m_minuterieRetour->setInterval(Calendrier::kIntervalleRetourMs);
  connect(m_minuterieRetour, &QTimer::timeout, this, &FormNewCal::AvancerRetour);

  // A release on the month grid: the day under it.
  m_frameMois->installEventFilter(new Filtre(this, [this](QEvent* e) {
    if (e->type() != QEvent::MouseButtonRelease) return;
    const auto* souris = static_cast<QMouseEvent*>(e);
    FrameMois_MouseUp(CodeBoutons(souris->button()), CodeTouches(souris->modifiers()), TwipsDe(souris->position().x()),
                      TwipsDe(souris->position().y()));
  }));
}

void FormNewCal::BrancherCadre(QWidget* cadre) {
  cadre->setMouseTracking(true);
  new RelaisCadre(cadre, [this](QWidget* c, QEvent::Type genre, int bouton, int touches, float x, float y) {
    SurCadre(c, genre, bouton, touches, x, y);
  });
}

void FormNewCal::SurCadre(QWidget* cadre, QEvent::Type genre, int bouton, int touches, float x, float y) {
  // The position in the pool is the key to everything known about the box, in m_boites as in
  // m_barres; a widget outside the pool is ignored.
  const int index = int(m_cadres.indexOf(cadre));
  if (index < 0) return;
  switch (genre) {
    case QEvent::MouseButtonPress: CadreEvt1_MouseDown(index, bouton, touches, x, y); break;
    case QEvent::MouseMove: CadreEvt1_MouseMove(index, bouton, touches, x, y); break;
    case QEvent::MouseButtonRelease: CadreEvt1_MouseUp(index, bouton, touches, x, y); break;
    case QEvent::MouseButtonDblClick: CadreEvt1_DblClick(index); break;
    default: break;
  }
}

// Read from the widgets at each call, so drawing and mouse handling agree after a stretch without
// any copy to keep up to date.
std::array<QRect, 7> FormNewCal::ColonnesEnTwips() const {
  std::array<QRect, 7> colonnes;
  for (int i = 0; i < 7; ++i) colonnes[i] = Twips::DepuisPixels(m_shape3[i]->geometry());
  return colonnes;
}

Calendrier::GeometrieSemaine FormNewCal::GrilleSemaine() const {
  Calendrier::GeometrieSemaine grille;
  grille.colonnes = ColonnesEnTwips();
  grille.hauteurEcran = Twips::DepuisPixels(height());
  return grille;
}

Calendrier::GeometrieMois FormNewCal::GrilleMois() const {
  Calendrier::GeometrieMois grille;
  // The frame's corner is in screen coordinates and the cells are relative to the frame, so both
  // are needed to place a box, which is a child of the screen.
  grille.origine = Twips::DepuisPixels(m_frameMois->geometry()).topLeft();
  for (int i = 0; i < 42; ++i) grille.cellules[i] = Twips::DepuisPixels(m_cj[i]->geometry());
  return grille;
}

// Gathers the view, the period and the live geometry from which a point becomes a date. The month
// offset and the period come from the last drawing, so the date found is the one displayed there.
Calendrier::GeometrieCurseur FormNewCal::GeometrieCurseur() const {
  Calendrier::GeometrieCurseur g;
  g.vue = m_modeVue;
  g.colonnes = ColonnesEnTwips();
  const Calendrier::GeometrieMois mois = GrilleMois();
  g.origineMois = mois.origine;
  g.cellules = mois.cellules;
  g.decalageMois = m_decalageMois;
  g.consultee = m_dateConsultee;
  g.debutPeriode = m_debutPeriode;
  return g;
}

QString FormNewCal::DateSousCurseur(int x, int y) const { return Calendrier::DateSousCurseur(GeometrieCurseur(), x, y); }

QString FormNewCal::TexteCadre(int index) const {
  // value returns null for an index outside the pool, which gives an empty text here and 0 in
  // DataCadre, and a number of 0 counts as no event.
  const QWidget* cadre = m_cadres.value(index);
  return cadre ? cadre->property("Text").toString() : QString();
}

qint32 FormNewCal::DataCadre(int index) const {
  const QWidget* cadre = m_cadres.value(index);
  return cadre ? cadre->property("Data").toInt() : 0;
}

bool FormNewCal::CadreDeplacable(int index) const {
  // Re-planning is a change of the event: the right to create and update
  // events, and a row of the journal behind the box.
  if (m_modeVue == Vue::Planning || DataCadre(index) <= 0 || !Habilitation(Droit::CreationEvenements)) return false;
  // The full detail is preferred to the text in the box, which may be shortened; the latter serves
  // when the slot has no stored box.
  const QString detail = index < m_boites.size() ? m_boites.at(index).detail : TexteCadre(index);
  return Calendrier::EstDeplacable(detail, m_modeVue);
}

// Left prepares a possible drag, right opens the event menu. Nothing moves yet: the start position
// is recorded, and MouseMove and MouseUp decide whether it was a drag.
void FormNewCal::CadreEvt1_MouseDown(int index, int bouton, int, float, float y) {
  QWidget* cadre = m_cadres.value(index);
  if (!cadre) return;
  if (bouton == 1) {
    // A box still gliding back is brought home first. Otherwise its position halfway would be
    // recorded as the new start.
    if (m_cadreRetour == index) {
      while (RetourEnCours()) AvancerRetour();
    }
    m_cadreGlisse = -1;
    // The cursor alone shows the refusal; m_cadreGlisse stays at -1, so the moves and the release
    // that follow do nothing to the box.
    if (!CadreDeplacable(index)) {
      cadre->setCursor(Qt::ForbiddenCursor);
      return;
    }
    m_yDepart = y;
    // The start corner serves twice: to tell a click from a drag at the release, and as the place
    // to return to if the move is refused.
    m_gaucheDepart = Twips::DepuisPixels(cadre->geometry()).left();
    m_hautDepart = Twips::DepuisPixels(cadre->geometry()).top();
    m_cadreGlisse = index;
    cadre->setCursor(Qt::SizeAllCursor);
  } else if (bouton == 2) {
    m_frmDetail->hide();
    m_cadreSelectionne = index;
    // Remembered here because the menu entries run later and act on this number.
    m_numEvtSelectionne = DataCadre(index);
    OuvrirMenu(index);
  }
}

void FormNewCal::OuvrirMenu(int index) {
  // The done mark is read in the stored text: the box's is shortened.
  Calendrier::DetailEvenement stocke;
  // If the base cannot be opened the stored detail stays empty, and the menu state rests on the
  // box's text.
  if (auto base = OuvrirBase()) stocke = Calendrier::LireDetailEvenement(*base, m_numEvtSelectionne);
  const Calendrier::EtatMenu etat = Calendrier::EtatDuMenu(TexteCadre(index), stocke.detail);
  m_menuEvt->findChild<QAction*>(QStringLiteral("MenuConsulterSociete"))->setEnabled(etat.consulterSociete);
  m_menuEvt->findChild<QAction*>(QStringLiteral("MenuMarquerRealise"))->setEnabled(etat.marquerRealise);
  // popup returns at once, so the entries must be enabled or disabled before it.
  m_menuEvt->popup(QCursor::pos());
}

void FormNewCal::CadreEvt1_MouseMove(int index, int bouton, int, float x, float y) {
  QWidget* cadre = m_cadres.value(index);
  if (!cadre) return;
  // bouton is a mask of the buttons held during a move, so bit 1 is tested and not equality.
  // Re-checking that the box may move covers a change since the press.
  if ((bouton & 1) && m_cadreGlisse == index && CadreDeplacable(index)) {
    const QRect boite = Twips::DepuisPixels(cadre->geometry());
    const QPoint vers = Calendrier::PasGlissement(boite, ColonnesEnTwips(), x, y, m_yDepart);
    // PasGlissement returns the same corner when the pointer has not gone far enough for a new
    // step, and the widget is then left alone.
    if (vers != boite.topLeft()) cadre->move(Twips::VersPixels(vers.x()), Twips::VersPixels(vers.y()));
    m_frmDetail->hide();
  } else {
    AfficherDetail(index, x, y);
  }
  if (m_modeVue == Vue::Semaine) AfficherHeureDuCadre(index);
}

void FormNewCal::AfficherDetail(int index, float x, float y) {
  const QRect boite = Twips::DepuisPixels(m_cadres.at(index)->geometry());
  const Calendrier::TextesDetail textes = Calendrier::TextesDuDetail(TexteCadre(index));
  if (auto* titre = m_frmDetail->findChild<QLabel*>(QStringLiteral("Label3"))) titre->setText(textes.titre);
  if (auto* corps = m_frmDetail->findChild<QLabel*>(QStringLiteral("Label2"))) corps->setText(textes.corps);
  // The right-hand limit of the calendar area.
  const QWidget* image2 = findChild<QWidget*>(QStringLiteral("Image2"), Qt::FindDirectChildrenOnly);
  const int limite = image2 ? Twips::DepuisPixels(image2->geometry()).left() : Twips::DepuisPixels(width());
  const int largeur = Twips::DepuisPixels(m_frmDetail->width());
  // Opens 200 twips from the pointer so as not to lie under it: a box at 5000 with the pointer at
  // 300 asks for 5500, which GaucheDuDetail may change in view of the panel's width and the limit.
  const int gauche = Calendrier::GaucheDuDetail(boite.left() + int(x) + 200, largeur, limite);
  m_frmDetail->move(Twips::VersPixels(gauche), Twips::VersPixels(boite.top() + int(y) + 200));
  m_frmDetail->show();
  m_frmDetail->raise();
  if (m_modeVue == Vue::Planning) {
    auto* liste = qobject_cast<QListWidget*>(m_listePlanning);
    if (!liste) return;
    // The row at the list's top corner is the first visible one; an empty list gives -1, raised to
    // 0.
    const int premiere = qMax(0, liste->indexAt(QPoint(1, 1)).row());
    // The list starts 300 twips below the frame's top, which counts as one row of 225 and explains
    // the -1. For a bar 600 below the top, 600 / 225 is 2, less 1 is 1; with row 4 at the top, row
    // 5 is selected.
    const int rang = (boite.top() - Twips::DepuisPixels(m_framePlanning->geometry()).top()) / 225 - 1 + premiere;
    if (rang >= 0 && rang < liste->count()) liste->setCurrentRow(rang);
  }
}

void FormNewCal::AfficherHeureDuCadre(int index) {
  const QRect boite = Twips::DepuisPixels(m_cadres.at(index)->geometry());
  const QString s = DateSousCurseur(boite.left(), boite.top());
  // Takes the five characters after the first space, the time in the text that DateSousCurseur
  // returns. The date is asked for the box's corner and not for the pointer, so it is the time a
  // drop would give.
  m_heure->setText(s.mid(s.indexOf(u' ') + 1, 5));
  m_heure->setGeometry(Twips::Rectangle(QRect(boite.left(), boite.top() - 200, boite.width(), Twips::DepuisPixels(m_heure->height()))));
  m_heure->show();
  m_heure->raise();
}

void FormNewCal::CadreEvt1_MouseUp(int index, int bouton, int, float, float) {
  if (bouton != 1) return;
  QWidget* cadre = m_cadres.value(index);
  if (!cadre) return;
  cadre->unsetCursor();
  m_heure->hide();
  // Read before the reset on the next line, which ends the drag in every case, including the early
  // returns.
  const bool glisse = m_cadreGlisse == index;
  m_cadreGlisse = -1;
  if (!glisse || !CadreDeplacable(index)) return;
  // A box left at its start, as judged by EstUnClic, changes nothing in the journal and asks no
  // question.
  if (Calendrier::EstUnClic(Twips::DepuisPixels(cadre->geometry()).topLeft(), QPoint(m_gaucheDepart, m_hautDepart))) return;
  Deposer(index);
}

// Turns the box's new corner into a date, asks for confirmation, writes the journal, then passes
// the change to the other agendas and redraws. An invalid place, a refusal or a failed write all
// send the box back by CommencerRetour and change nothing further.
void FormNewCal::Deposer(int index) {
  QWidget* cadre = m_cadres.at(index);
  const QRect boite = Twips::DepuisPixels(cadre->geometry());
  const QString s = DateSousCurseur(boite.left(), boite.top());
  const QDateTime sous = Calendrier::LireDateSousCurseur(s);
  // A corner outside the days of the grid gives no valid date.
  if (!sous.isValid()) {
    CommencerRetour(index);
    return;
  }
  const Vue vue = m_modeVue;
  const QDateTime quand = Calendrier::InstantReplanifie(sous, vue);
  if (AfficherMessage(Calendrier::TexteConfirmation(quand, vue), 1) != Reponse::Ok) {
    CommencerRetour(index);
    return;
  }
  const qint32 num = DataCadre(index);
  const QString login = Principale::Utilisateur();
  std::optional<Calendrier::EvenementDeplace> evenement;
  bool ecrit = false;
  if (auto base = OuvrirBase()) {
    evenement = Calendrier::LireEvenementDeplace(*base, num);
    // The event must be read first: if it is gone, nothing is written. ecrit being true therefore
    // also means that evenement holds a value, which the Outlook test below relies on.
    ecrit = evenement && Calendrier::Replanifier(*base, num, quand, login);
  }
  if (!ecrit) {
    AfficherMessage(EnregistrementAction::kEchecMiseAJour, 0);
    CommencerRetour(index);
    return;
  }
  if (!Principale::Texte(QStringLiteral("GoogleAccount")).isEmpty() && Principale::Coche(QStringLiteral("UseGoogleAccount")) == 1)
    SynchroAgendaGoogle();
  // Only the user's own rows go to the user's desktop calendar: not another
  // user's, nor the shared "Tous" and "Planning" rows.
  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1 && login == m_utilisateurAffiche && evenement->utilisateur == login)
    ExporterEvtOutlook(num, false, false);
  if (vue == Vue::Semaine) {
    MajEvt(num);
    QCoreApplication::processEvents();
  } else {
    ChargerCalendrier();
  }
  // The agenda panel and the follow-up follow on the journal writer's signal.
  FinirDepot(index);
}

// Week view: the boxes of the dropped box's column that it now covers go
// below it.
void FormNewCal::FinirDepot(int index) {
  if (m_modeVue != Vue::Semaine || index >= m_cadres.size()) return;
  QList<int> indices;
  QList<QRect> boites;
  for (int i = 0; i < m_nbCadres - 1 && i < m_cadres.size(); ++i) {
    // Hidden boxes do not push others, but the dropped one is kept in any case because it is the
    // reference.
    if (m_cadres.at(i)->isHidden() && i != index) continue;
    indices << i;
    boites << Twips::DepuisPixels(m_cadres.at(i)->geometry());
  }
  // The visible boxes are numbered again without gaps: if slots 0, 2 and 4 remain, the box of slot
  // 4 has place 2, and indices leads back to the slot.
  const int place = int(indices.indexOf(index));
  if (place < 0) return;
  // The copy lets the last loop move just those boxes that DecalerVoisins has shifted.
  QList<QRect> avant = boites;
  Calendrier::DecalerVoisins(boites, place);
  for (int k = 0; k < boites.size(); ++k)
    if (boites.at(k) != avant.at(k)) m_cadres.at(indices.at(k))->move(Twips::VersPixels(boites.at(k).left()), Twips::VersPixels(boites.at(k).top()));
}

// Starts the glide towards the corner recorded at the press. m_cadreRetour at zero or above means
// that a return is under way.
void FormNewCal::CommencerRetour(int index) {
  m_cadreRetour = index;
  m_pasRetour = 0;
  m_minuterieRetour->start();
}

bool FormNewCal::RetourEnCours() const { return m_cadreRetour >= 0; }

// One step of the glide, called by the timer, or in a loop by a new press that wants it finished
// at once.
void FormNewCal::AvancerRetour() {
  if (m_cadreRetour < 0) {
    m_minuterieRetour->stop();
    return;
  }
  QWidget* cadre = m_cadres.value(m_cadreRetour);
  m_heure->hide();
  const QPoint origine(m_gaucheDepart, m_hautDepart);
  // Without its box the glide has nothing to move, and stopping here also ends the press handler's
  // loop.
  if (!cadre) {
    m_cadreRetour = -1;
    m_minuterieRetour->stop();
    return;
  }
  // The steps are counted, and the last one goes straight to the start corner, so rounding in the
  // earlier steps cannot leave the box slightly off.
  QPoint vers = ++m_pasRetour >= Calendrier::kPasRetour ? origine : Calendrier::PasRetour(Twips::DepuisPixels(cadre->geometry()).topLeft(), origine);
  cadre->move(Twips::VersPixels(vers.x()), Twips::VersPixels(vers.y()));
  if (m_pasRetour < Calendrier::kPasRetour) return;
  const int index = m_cadreRetour;
  // Cleared before FinirDepot, so the return counts as over when the neighbours are arranged.
  m_cadreRetour = -1;
  m_minuterieRetour->stop();
  FinirDepot(index);
}

// Opens the event in the action editor. The company is sought in the box's text, then in the
// planning's current row, and last in the first line of the text.
void FormNewCal::CadreEvt1_DblClick(int index) {
  setCursor(Qt::WaitCursor);
  const QString t = TexteCadre(index);
  QString societe = Calendrier::SocieteDuCadre(t);
  if (societe.isEmpty() && m_modeVue == Vue::Planning)
    if (auto* liste = qobject_cast<QListWidget*>(m_listePlanning); liste && liste->currentItem()) societe = liste->currentItem()->text();
  // Keeps the line break: "ABC", a break and "Appel" give "ABC" with its break. Without any break
  // indexOf returns -1, and the result is empty.
  if (societe.isEmpty()) societe = t.left(t.indexOf(u'\n') + 1);
  // An appointment of the desktop calendar has no row to open.
  if (!t.contains(Calendrier::kAffectation) && DataCadre(index) > 0) {
    QWidget* editeur = Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
    BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::Societe, societe);
    Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, DataCadre(index), 0);
  }
  unsetCursor();
}

// The screen itself, the day columns and their backgrounds count as free. Any other child, such as
// a day name or a box, makes the handlers below leave the event to QWidget.
bool FormNewCal::SurFondLibre(const QPoint& pixels) const {
  const QWidget* dessous = childAt(pixels);
  if (!dessous) return true;
  for (const QFrame* f : m_shape3)
    if (f == dessous) return true;
  for (const QFrame* f : m_shape4)
    if (f == dessous) return true;
  return false;
}

void FormNewCal::mouseMoveEvent(QMouseEvent* evenement) {
  if (!SurFondLibre(evenement->position().toPoint())) return QWidget::mouseMoveEvent(evenement);
  // A move passes the buttons held, while a release passes the button that changed, since that one
  // is no longer among those held.
  Form_MouseMove(CodeBoutons(evenement->buttons()), CodeTouches(evenement->modifiers()), TwipsDe(evenement->position().x()),
                 TwipsDe(evenement->position().y()));
}

void FormNewCal::mouseReleaseEvent(QMouseEvent* evenement) {
  if (!SurFondLibre(evenement->position().toPoint())) return QWidget::mouseReleaseEvent(evenement);
  Form_MouseUp(CodeBoutons(evenement->button()), CodeTouches(evenement->modifiers()), TwipsDe(evenement->position().x()),
               TwipsDe(evenement->position().y()));
}

void FormNewCal::Form_MouseMove(int, int, float x, float y) {
  m_frmDetail->hide();
  if (m_modeVue != Vue::Semaine) return;
  for (int i = 0; i < 7; ++i) {
    const QRect colonne = Twips::DepuisPixels(m_shape3[i]->geometry());
    // QRect's right is the last unit included, hence the + 1: a column at 3500, 1620 wide, has its
    // right at 5119 and the test is x < 5120.
    if (!(x > colonne.left() && x < colonne.right() + 1 && y > colonne.top() && y < colonne.bottom() + 1)) continue;
    const QString s = DateSousCurseur(int(x), int(y));
    // Drops eleven characters, a ten-character date and a space, and leaves the time.
    m_heure->setText(s.mid(11));
    const int hauteur = Twips::DepuisPixels(m_heure->height());
    // Sits 30 twips above the pointer and within the column, so the pointer does not cover it.
    m_heure->setGeometry(Twips::Rectangle(QRect(colonne.left() + 30, int(y) - hauteur - 30, colonne.width() - 60, hauteur)));
    m_heure->show();
    m_heure->raise();
    return;
  }
}

void FormNewCal::Form_MouseUp(int bouton, int, float x, float y) {
  const QRect colonne0 = Twips::DepuisPixels(m_shape3[0]->geometry());
  // A left release to the left of the first column or above the grid's top starts nothing; this
  // keeps the margin with the hours out.
  if (bouton != 1 || !(x > colonne0.left()) || !(y > colonne0.top())) return;
  NouvelleAction(DateSousCurseur(int(x), int(y)));
}

void FormNewCal::FrameMois_MouseUp(int bouton, int, float x, float y) {
  if (bouton != 1) return;
  const QRect cadre = Twips::DepuisPixels(m_frameMois->geometry());
  // The release is measured inside the frame, but DateSousCurseur expects screen coordinates: x =
  // 1000 in a frame at 2700 becomes 3700.
  NouvelleAction(DateSousCurseur(int(x) + cadre.left(), int(y) + cadre.top()));
}

void FormNewCal::NouvelleAction(const QString& date) {
  // A new action: an editor still holding another action would write the
  // new text over it.
  Fenetres::Decharger(NomsAgenda::FormAction::Nom);
  QWidget* editeur = Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  if (!editeur) return;
  editeur->show();
  // The editor of this folder: reached by its own methods.
  auto* action = qobject_cast<FormAction*>(editeur);
  if (!action) return;
  // The new action belongs to the user whose calendar is shown, who may not be the login.
  action->DefinirUtilisateur(m_utilisateurAffiche);
  QWidget* texte = action->TexteAction();
  if (texte) texte->setFocus();
  action->PreparerNouvelle(QStringLiteral("-1"), QString(), Calendrier::TexteNouvelleAction(date));
  if (texte) {
    // Sent after the text is prepared, so the cursor stands behind the date and the user can go on
    // typing.
    QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(texte, &fin);
  }
}

// Works on the number and the slot that the right press recorded, so it does not depend on where
// the pointer is now.
void FormNewCal::MenuEditerEvt_Click() {
  QWidget* editeur = Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, m_numEvtSelectionne, 0);
  BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::Societe, Calendrier::SocieteDuCadre(TexteCadre(m_cadreSelectionne)));
}

void FormNewCal::MenuImprEVT_Click() { Impressions::Evenement(m_numEvtSelectionne); }

void FormNewCal::MenuConsulterSociete_Click() {
  Calendrier::DetailEvenement evenement;
  if (auto base = OuvrirBase()) evenement = Calendrier::LireDetailEvenement(*base, m_numEvtSelectionne);
  // The company is read from the journal and not from the box's text. A NULL number becomes 0 and
  // meets the same refusal as a missing event.
  const int numSoc = evenement.numSoc.isNull() ? 0 : evenement.numSoc.toInt();
  // -1 is the journal's "no company".
  if (!evenement.trouve || numSoc <= 0) {
    AfficherMessage(kDetache, 0);
    return;
  }
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, numSoc);
}

void FormNewCal::MenuMarquerRealise_Click() { (void)MarquerRealise(m_numEvtSelectionne, 0, QString(), QString()); }

void FormNewCal::MenuSupprimerEvt_Click() {
  // The right the action editor's delete asks for.
  if (!Habilitation(Droit::SuppressionEvenements)) {
    AfficherMessage(EnregistrementAction::kSansAutorisation, 0);
    return;
  }
  (void)SupprimerEvenement(m_numEvtSelectionne, 0, QString(), QString());
}


// Refreshes one event after a change. The planning and the month are loaded again in full; in the
// week, just the boxes of this event are replaced, which spares a new drawing but may leave the
// slots kept for printing out of date.
void FormNewCal::MajEvt(int numEvenement) {
  if (m_modeVue == Vue::Planning) {
    // The list comes back scrolled to the same first row.
    auto* liste = qobject_cast<QListWidget*>(m_listePlanning);
    // Taken before the load, which clears the list and returns to its first row.
    const int premiere = liste ? qMax(0, liste->indexAt(QPoint(1, 1)).row()) : 0;
    ChargerPlanning();
    if (liste && liste->item(premiere)) liste->scrollToItem(liste->item(premiere), QAbstractItemView::PositionAtTop);
    return;
  }
  if (m_modeVue == Vue::Mois) {
    m_debutDernierTrace = kTraceForce;
    ChargerCalendrier();
    return;
  }
  int trouve = -1;
  for (int i = 0; i < m_nbCadres - 1 && i < m_cadres.size(); ++i) {
    QWidget* cadre = m_cadres.at(i);
    // The search goes on after a match, since an event may have several boxes: they are all
    // hidden, and the last slot found is reused.
    if (cadre->isHidden() || cadre->property("Data").toInt() != numEvenement) continue;
    cadre->hide();
    if (i < m_boites.size()) m_boites[i] = Calendrier::Boite();
    trouve = i;
  }
  std::optional<Calendrier::LigneEvenement> ligne;
  // The query is limited to the user and the week shown. An event moved out of them, or deleted,
  // returns nothing, and its box simply stays hidden.
  if (auto base = OuvrirBase()) ligne = Calendrier::LireEvenementSemaine(*base, numEvenement, m_utilisateurAffiche, m_debutPeriode, m_finPeriode);
  if (ligne) {
    if (const std::optional<Calendrier::Boite> boite = Calendrier::BoiteRafraichie(*ligne, GrilleSemaine(), Horloge::Aujourdhui())) {
      // Without an earlier box the event takes the next free slot: with 5 boxes m_nbCadres is 6,
      // the new one goes to index 5, and the count becomes 7.
      const int index = trouve >= 0 ? trouve : m_nbCadres - 1;
      while (m_boites.size() <= index) m_boites << Calendrier::Boite();
      m_boites[index] = *boite;
      PoserCadre(index);
      if (trouve < 0) ++m_nbCadres;
    }
  }
  // Tells ImageImprimer_Click to load the week again before it prints.
  m_cadresModifies = true;
  if (ligne && Calendrier::ReveilleRecurrents(ligne->detail)) ChargerRecurrents(true);
  // PoserCadre has raised the refreshed box, so the panel is put back on top.
  m_frmDetail->raise();
}

// The print button of the calendar screen: the view on screen written as an
// HTML page of the temporary folder, then shown in the print preview.

void FormNewCal::ImageImprimer_Click() {
  // Boxes changed one by one since the last drawing: the slots are drawn again first.
  if (m_cadresModifies) {
    m_debutDernierTrace = kTraceForce;
    ChargerCalendrier();
  }
  // The page is made from what the screen holds, namely its captions, slots and texts, and so must
  // be filled after the possible redraw above.
  Calendrier::DonneesImpression donnees;
  donnees.vue = m_modeVue;
  donnees.legende = m_labelJour[8]->text();
  for (int d = 0; d < 7; ++d) {
    donnees.nomsJours[d] = m_labelJour[d]->text();
    donnees.datesJours[d] = m_labelJour2[d]->text();
  }
  donnees.cases = m_cases;
  donnees.textesLignes = m_textesLignes;
  donnees.consultee = m_dateConsultee;
  donnees.login = Principale::Utilisateur();
  donnees.aujourdhui = Horloge::Aujourdhui();
  // Computes the offset of the month's first day again from the date consulted, the value that
  // GeometrieCurseur also passes on to find a day under the pointer.
  if (m_modeVue == Calendrier::Vue::Mois)
    m_decalageMois = Calendrier::DecalageMois(QDate(m_dateConsultee.year(), m_dateConsultee.month(), 1));
  setCursor(Qt::WaitCursor);
  const QStringList page = Calendrier::PageImpression(donnees);
  unsetCursor();
  PageImprimee::Imprimer(page, this);
}
