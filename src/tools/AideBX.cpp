/*
 * Opens the user manual in an embedded web view, under a drawn banner and two history arrows. The
 * constructor builds the widgets at fixed twip positions; Form_Load then sizes and shows the
 * window on a blank page before asking for the address from AdresseAide. The first page other than
 * the blank one clears the history, so the arrows walk the manual alone. Each resize or show
 * passes through the member Disposer, which refits the browser and shifts the banner.
 */
#include "tools/AideBX.h"

#include "core/ReglagesInstallation.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "tools/DispositionAide.h"
#include "tools/PoliceOutils.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <functional>
#include <unistd.h>

namespace aidebx {

namespace {

const QColor kBleuAide(0x40, 0x80, 0xFF);

// Draws the banner at exactly the size asked for, with a white-to-blue gradient and the text
// ending 12 pixels short of the right edge.
QPixmap Bandeau(const QSize& taille) {
  QPixmap image(taille);
  QPainter peintre(&image);
  QLinearGradient degrade(0, 0, taille.width(), 0);
  degrade.setColorAt(0, Qt::white);
  degrade.setColorAt(1, QColor(0xC8, 0xDB, 0xEE));
  peintre.fillRect(image.rect(), degrade);
  peintre.setPen(QColor(0x24, 0x34, 0x5C));
  peintre.setFont(controlebx::PoliceOutils(14, true, QStringLiteral("Verdana")));
  peintre.drawText(image.rect().adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Quorvel - Solutions logicielles"));
  return image;
}

}  // namespace

// A clickable arrow: a press then a release on it walks the history.
class FlecheAide : public QWidget {
 public:
  FlecheAide(bool versLaDroite, QWidget* parent) : QWidget(parent), m_droite(versLaDroite) {
    setCursor(Qt::PointingHandCursor);
  }
  // Assigned by the owner after construction; while it is empty, a click does nothing.
  std::function<void()> action;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The margins keep the triangle off the widget's edges: a 22 x 24 pixel widget, which is 330 x
    // 360 twips, holds an arrow 18 wide and 16 high.
    const QRectF r = QRectF(rect()).adjusted(2, 4, -2, -4);
    QPainterPath fleche;
    if (m_droite) {
      fleche.moveTo(r.left(), r.top());
      fleche.lineTo(r.right(), r.center().y());
      fleche.lineTo(r.left(), r.bottom());
    } else {
      fleche.moveTo(r.right(), r.top());
      fleche.lineTo(r.left(), r.center().y());
      fleche.lineTo(r.right(), r.bottom());
    }
    fleche.closeSubpath();
    peintre.fillPath(fleche, kBleuAide);
  }
  void mousePressEvent(QMouseEvent* evenement) override {
    // A press of another button clears the flag, so it cannot start a click.
    m_presse = evenement->button() == Qt::LeftButton;
  }
  void mouseReleaseEvent(QMouseEvent* evenement) override {
    // Qt sends the release to the pressed widget even when the pointer has left it, so the
    // position test lets the user cancel by dragging away.
    const bool clic = m_presse && rect().contains(evenement->position().toPoint());
    m_presse = false;
    if (clic && action) action();
  }

 private:
  bool m_droite;
  bool m_presse = false;
};

QUrl AideBX::AdresseAide() {
  // Trimming makes a setting of blanks count as no site, which selects the local copy.
  QString site = ReglagesInstallation::Valeur(QStringLiteral("SiteEditeur")).trimmed();
  if (site.isEmpty())
    return QUrl::fromLocalFile(Environnement::CheminInitial() + QStringLiteral("/aide/AideBX.htm"));
  while (site.endsWith(u'/')) site.chop(1);
  // A value that already carries a scheme keeps it, whichever it is. Trailing slashes are gone by
  // now, so the path appended below adds the single separator.
  if (!site.contains(QStringLiteral("://"))) site.prepend(QStringLiteral("https://"));
  return QUrl(site + QStringLiteral("/CRM/AideBX.htm"));
}

AideBX::AideBX(QWidget* parent) : QWidget(parent, Qt::Window) {
  // The engine's sandbox refuses to run as root (a container, a kiosk); it
  // reads this before the first view exists.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  setObjectName(QStringLiteral("AideBX"));
  setWindowTitle(QStringLiteral("Quorvel - Solutions logicielles"));
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);

  m_bandeau = new QLabel(this);
  m_bandeau->setObjectName(QStringLiteral("Image1"));
  m_bandeau->setGeometry(Twips::Rectangle(2640, 0, kLargeurBandeau, 1095));
  // The pixmap is drawn from the label's size, so the geometry must be set first.
  m_bandeau->setPixmap(Bandeau(m_bandeau->size()));

  auto* titre = new QLabel(QStringLiteral("Manuel d'utilisation en ligne"), this);
  titre->setObjectName(QStringLiteral("Label2"));
  titre->setTextFormat(Qt::PlainText);
  titre->setGeometry(Twips::Rectangle(240, 150, 5415, 555));
  titre->setFont(controlebx::PoliceOutils(18, false, QStringLiteral("Verdana")));
  QPalette bleu = titre->palette();
  bleu.setColor(QPalette::WindowText, kBleuAide);
  titre->setPalette(bleu);

  m_precedent = new FlecheAide(false, this);
  m_precedent->setObjectName(QStringLiteral("Image2"));
  m_precedent->setGeometry(Twips::Rectangle(255, 675, 330, 360));
  m_suivant = new FlecheAide(true, this);
  m_suivant->setObjectName(QStringLiteral("Image3"));
  m_suivant->setGeometry(Twips::Rectangle(660, 675, 330, 360));

  auto* ligne = new QFrame(this);
  ligne->setObjectName(QStringLiteral("Line1"));
  ligne->setAutoFillBackground(true);
  QPalette trait = ligne->palette();
  trait.setColor(QPalette::Window, kBleuAide);
  ligne->setPalette(trait);
  // About 1326 pixels long, far wider than the 733 or so that Form_Load gives the window, so the
  // line is not refitted on resize.
  ligne->setGeometry(0, Twips::VersPixels(1080), Twips::VersPixels(19900), 1);

  m_horsLigne = new QLabel(
      QStringLiteral("Impossible d'afficher l'aide. Vérifier que vous êtes bien connecté à Internet"), this);
  m_horsLigne->setObjectName(QStringLiteral("Label3"));
  m_horsLigne->setTextFormat(Qt::PlainText);
  m_horsLigne->setWordWrap(true);
  m_horsLigne->setGeometry(Twips::Rectangle(660, 1620, 2895, 855));
  m_horsLigne->setFont(controlebx::PoliceOutils(9.75, false, QStringLiteral("Verdana")));
  m_horsLigne->setPalette(bleu);

  m_navigateur = new QWebEngineView(this);
  m_navigateur->setObjectName(QStringLiteral("WebBrowser1"));
  m_navigateur->setGeometry(Twips::Rectangle(-60, kHautNavigateur, 9915, 8040));
  // Puts the message at the bottom of the stack, so the browser covers it wherever they overlap.
  m_horsLigne->lower();

  m_precedent->action = [this] { m_navigateur->back(); };
  m_suivant->action = [this] { m_navigateur->forward(); };
  // The empty page shown while the window paints is no page of the
  // manual: once the help page is there, the back arrow cannot reach it.
  connect(m_navigateur, &QWebEngineView::loadFinished, this, [this] {
    // The flag makes this happen once: later pages of the manual keep their history, and the back
    // arrow works between them.
    if (m_pageAideVue || m_navigateur->url() == QUrl(QStringLiteral("about:blank"))) return;
    m_pageAideVue = true;
    m_navigateur->history()->clear();
  });
}

// Defined here because converting a FlecheAide pointer to QWidget needs the complete class, which
// the header only declares.
QWidget* AideBX::Image2() const { return m_precedent; }
QWidget* AideBX::Image3() const { return m_suivant; }

void AideBX::Form_Load() {
  const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
  // Without a screen, a height of 11520 twips, or 768 pixels, is assumed.
  const int hauteurEcran = ecran ? Twips::DepuisPixels(ecran->geometry().height()) : 11520;
  move(Twips::VersPixels(500), Twips::VersPixels(500));
  // The height leaves 2000 twips of the screen free: 1080 pixels are 16200 twips, which gives
  // 14200, about 946 pixels. The floor of 0 covers very small screens.
  resize(Twips::VersPixels(11000), Twips::VersPixels(qMax(0, hauteurEcran - 2000)));
  m_navigateur->setUrl(QUrl(QStringLiteral("about:blank")));
  show();
  // Lets the window paint before the help page is requested. Other pending events run here too, so
  // the caller must tolerate their handlers.
  QCoreApplication::processEvents();
  m_navigateur->setUrl(AdresseAide());
}

void AideBX::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

void AideBX::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // Before the first show the frame has no title bar or borders, so the layout is computed again
  // here.
  Disposer();
}

void AideBX::Disposer() {
  // Outer sizes: the frame's, title bar and borders included (offscreen
  // there are none and it is the window's own size).
  const QSize exterieur = frameGeometry().size();
  // The qualification selects the free function of the namespace; unqualified, the name would find
  // this member, which takes no arguments.
  const DispositionAide disposition =
      aidebx::Disposer(QSize(Twips::DepuisPixels(exterieur.width()), Twips::DepuisPixels(exterieur.height())),
                       Twips::DepuisPixels(m_bandeau->width()));
  // Only the size changes here; the browser keeps the top-left corner set in the constructor.
  m_navigateur->resize(Twips::VersPixels(disposition.navigateur.width()),
                       Twips::VersPixels(disposition.navigateur.height()));
  m_bandeau->move(Twips::VersPixels(disposition.gaucheBandeau), m_bandeau->y());
}

}  // namespace aidebx
