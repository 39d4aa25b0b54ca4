/*
 * Builds the band's widgets once, at a design width of 15000 twips, and later moves or widens only
 * the parts that depend on the real width. The background picture, the icons, the captions and the
 * database controls are all children of one frame. Positions are given in twips and converted by
 * the Twips and Placement helpers. Clicks and pointer moves are not acted on here: they leave as
 * signals, with the icon's number where there is one, for the owner to handle.
 */
#include "shell/BandeauMenu.h"

#include "shell/ImageBande.h"
#include "shell/OutilsControles.h"
#include "shell/PlacementTwips.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

const QColor kFondFrame(224, 234, 255);
const QColor kLibelleOrdinaire(126, 169, 227);
const QColor kLibelleEnCours(175, 203, 243);
const QColor kTexteLocBase(128, 128, 128);

constexpr int kHauteurImageMenu = 1065;
constexpr int kHautIcones = 210;
constexpr int kHauteurLibelle = 195;
constexpr int kHauteurLibelleOptions = 270;
constexpr int kLargeurLibelleOptions = 1000;
// Design of the icons before their pictures are loaded.
constexpr int kLargeurIcone = 660, kHauteurIcone = 705;
constexpr int kLargeurIconeOptions = 630, kHauteurIconeOptions = 675;
constexpr int kPremiereGauche = 100, kEcart = 30;
constexpr int kHautReseau = 420;
constexpr int kLargeurLocBase = 900, kHauteurLocBase = 300;

}  // namespace

// The frame has to exist before the picture that takes it as parent. The background picture is
// also the frame's first child, so the icons and captions created later are stacked above it.
BandeauMenu::BandeauMenu(QWidget* parent)
    : QWidget(parent), m_frameMenu(new QFrame(this)), m_imageMenu(new ImageBande(m_frameMenu)) {
  setObjectName(QStringLiteral("Toolbar1"));
  m_frameMenu->setObjectName(QStringLiteral("FrameMenu"));
  m_frameMenu->setAutoFillBackground(true);
  Controles::Colorer(m_frameMenu, QPalette::Window, kFondFrame);
  m_imageMenu->setObjectName(QStringLiteral("ImageMenu"));
  m_imageMenu->DefinirEtire(true);
  m_imageMenu->ChargerImage(QStringLiteral("BandeauMenu.png"));
  m_imageMenu->setGeometry(Twips::Rectangle(0, 0, 15000, kHauteurImageMenu));
  connect(m_imageMenu, &ImageBande::Deplacement, this, &BandeauMenu::ImageMenu_MouseMove);
  CreerIcones();
  CreerReseau();
  // The frame copies the picture's size and the band fixes its height to it, so both lines must
  // follow setGeometry. Etendre later changes widths only.
  m_frameMenu->resize(m_imageMenu->size());
  setFixedHeight(m_imageMenu->height());
}

void BandeauMenu::CreerIcones() {
  for (int i = 0; i < Icones::Nombre; ++i) {
    auto* icone = new ImageBande(m_frameMenu);
    icone->setObjectName(QStringLiteral("IconeMenu%1").arg(i));
    icone->setCursor(Qt::PointingHandCursor);
    const bool options = i == Icones::Options;
    // Icons from 1 on follow each other at a step of 660 + 30 = 690 twips: icon 1 starts at 100,
    // icon 2 at 790, icon 10 at 6310. The options icon is tied to the right end instead, at 14000
    // for the design width.
    const int gauche = options ? 15000 - 1000 : kPremiereGauche + (i - 1) * (kLargeurIcone + kEcart);
    icone->setGeometry(Twips::Rectangle(gauche, kHautIcones, options ? kLargeurIconeOptions : kLargeurIcone,
                                        options ? kHauteurIconeOptions : kHauteurIcone));
    // The index is captured by value, because i is gone by the time the signal fires.
    connect(icone, &ImageBande::Clic, this, [this, i] { Q_EMIT IconeMenu_Click(i); });
    connect(icone, &ImageBande::Deplacement, this,
            [this, i](int bouton, int touches, int x, int y) { Q_EMIT IconeMenu_MouseMove(i, bouton, touches, x, y); });
    m_icones[i] = icone;

    QLabel* libelle = Controles::NouveauLibelle(m_frameMenu, QStringLiteral("LibMenu%1").arg(i), Qt::white,
                                                options ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    libelle->setText(Icones::Libelle(i));
    // This caption is 270 twips high and reaches over the top of its icon, which starts at 210. It
    // has no fill of its own, unlike the others, which end at 195 and stay clear of their icons.
    if (options) {
      libelle->setGeometry(Twips::Rectangle(gauche, 0, kLargeurLibelleOptions, kHauteurLibelleOptions));
    } else {
      libelle->setAutoFillBackground(true);
      Controles::Colorer(libelle, QPalette::Window, kLibelleOrdinaire);
      libelle->setGeometry(Twips::Rectangle(gauche, 0, kLargeurIcone, kHauteurLibelle));
    }
    m_libelles[i] = libelle;
  }
}

void BandeauMenu::CreerReseau() {
  m_imageReseau = new ImageBande(m_frameMenu);
  m_imageReseau->setObjectName(QStringLiteral("ImageReseau"));
  m_imageReseau->setCursor(Qt::PointingHandCursor);
  m_imageReseau->ChargerImage(QStringLiteral("Reseau.png"));
  Placement::DefinirHaut(m_imageReseau, kHautReseau);
  m_imageReseau->hide();
  connect(m_imageReseau, &ImageBande::Clic, this, &BandeauMenu::ImageReseau_Click);

  m_locBase = new QLineEdit(m_frameMenu);
  m_locBase->setObjectName(QStringLiteral("LocBase"));
  m_locBase->setReadOnly(true);
  m_locBase->setFrame(false);
  // Together with the read-only state this makes the box a clickable display: it never takes the
  // keyboard focus from the screen in use.
  m_locBase->setFocusPolicy(Qt::NoFocus);
  m_locBase->setCursor(Qt::PointingHandCursor);
  m_locBase->setFont(Controles::Police(QStringLiteral("Arial"), 8.25));
  m_locBase->setTextMargins(Twips::VersPixels(45), 0, 0, 0);
  Controles::Colorer(m_locBase, QPalette::Base, Qt::white);
  Controles::Colorer(m_locBase, QPalette::Text, kTexteLocBase);
  m_locBase->setGeometry(Twips::Rectangle(0, kHautReseau, kLargeurLocBase, kHauteurLocBase));
  // QLineEdit has no click signal, so the click is picked up in eventFilter.
  m_locBase->installEventFilter(this);
  m_locBase->hide();
  // Puts the picture at 12500 and the box at 12810 until Etendre is first called.
  PlacerReseau(15000 - 2500, 310);
}

// The range test lets callers pass a number they have not checked, as IconeAffichee does, provided
// they test the result.
ImageBande* BandeauMenu::IconeMenu(int index) const {
  return index >= 0 && index < Icones::Nombre ? m_icones[index] : nullptr;
}

QLabel* BandeauMenu::LibMenu(int index) const {
  return index >= 0 && index < Icones::Nombre ? m_libelles[index] : nullptr;
}

bool BandeauMenu::IconeAffichee(int index) const {
  const ImageBande* icone = IconeMenu(index);
  // isHidden looks at the icon's own state, so the answer does not depend on whether the band's
  // window is on screen yet; isVisible would.
  return icone && !icone->isHidden() && icone->AImage();
}

void BandeauMenu::ColorerLibelles(int ecranEnCours) {
  // Captions 0 and 8 to 10 keep their design background.
  for (int i = 1; i <= 7; ++i)
    Controles::Colorer(m_libelles[i], QPalette::Window, i == ecranEnCours ? kLibelleEnCours : kLibelleOrdinaire);
}

// For w = 20000 the options icon and its caption go to 19000, the database picture to 17500 and
// its box to 17810. The other icons keep their place at the left.
void BandeauMenu::Etendre(int w) {
  Placement::DefinirLargeur(m_frameMenu, w);
  Placement::DefinirLargeur(m_imageMenu, w);
  Placement::DefinirGauche(m_icones[Icones::Options], w - 1000);
  Placement::DefinirGauche(m_libelles[Icones::Options], w - 1000);
  PlacerReseau(w - 2500, 310);
}

void BandeauMenu::PlacerReseau(int gauche, int ecart) {
  Placement::DefinirGauche(m_imageReseau, gauche);
  Placement::DefinirGauche(m_locBase, gauche + ecart);
}

bool BandeauMenu::eventFilter(QObject* objet, QEvent* evenement) {
  // The type is tested before the cast, which is valid only for a mouse event. The left release is
  // consumed here; everything else goes on to the text box.
  if (objet == m_locBase && evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
    Q_EMIT LocBase_Click();
    return true;
  }
  return QWidget::eventFilter(objet, evenement);
}
