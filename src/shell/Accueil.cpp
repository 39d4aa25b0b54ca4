/*
 * Shows the start-up splash, then looks for a newer version. Charger drives the sequence: centre,
 * choose between picture and coloured shapes, write the version, fade in, check for an update. It
 * runs synchronously, so it returns only after the fade and, when an update is announced, after
 * the user's answer. An automatic instance stays hidden throughout and skips all of it.
 */
#include "shell/Accueil.h"

#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/Systeme.h"
#include "core/Traduction.h"
#include "core/Version.h"
#include "platform/Twips.h"
#include "shell/Attente.h"
#include "shell/Installation.h"
#include "shell/MiseAJour.h"
#include "shell/Demarrage.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"
#include "shell/ServicesSysteme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScreen>

namespace {

const QString kImage = QStringLiteral("Images/BX-DEPART.jpg");

QLabel* Libelle(QWidget* parent, const QString& nom, const QColor& couleur, double points, const QRect& twips) {
  QLabel* libelle = Controles::NouveauLibelle(parent, nom, couleur, Qt::AlignLeft | Qt::AlignTop,
                                              Controles::Police(QStringLiteral("Arial"), points));
  libelle->setGeometry(Twips::Rectangle(twips.x(), twips.y(), twips.width(), twips.height()));
  return libelle;
}

// The style is tied to the object name through the "#" selector, so it applies to this widget and
// does not spread to others.
QWidget* Forme(QWidget* parent, const QString& nom, const QString& style, const QRect& twips) {
  auto* forme = new QWidget(parent);
  forme->setObjectName(nom);
  forme->setAttribute(Qt::WA_StyledBackground);
  forme->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(nom, style));
  forme->setGeometry(Twips::Rectangle(twips.x(), twips.y(), twips.width(), twips.height()));
  return forme;
}

// The ratio is kept as text and read with the French decimal comma: "1,25" gives 1.25 and so
// false, "1" gives true. Text that cannot be read counts as another ratio.
bool RatioUn() {
  bool ok = false;
  const double ratio = QLocale(QLocale::French).toDouble(Principale::RatioDPI, &ok);
  return ok && ratio == 1.0;
}

}  // namespace

// Positions and sizes are in twips: at 15 twips per pixel the window measures 323 by 286. Members
// are initialised in the order the class declares them, and later children lie above earlier ones,
// so the shapes must be declared before the labels to stay behind them.
Accueil::Accueil(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_shape1(Forme(this, QStringLiteral("Shape1"), QStringLiteral("background: rgb(68, 102, 153);"),
                     QRect(-48, -36, 4932, 2472))),
      m_shape2(Forme(this, QStringLiteral("Shape2"), QStringLiteral("border: 1px solid rgb(192, 192, 192);"),
                     QRect(0, 2415, 4845, 1875))),
      m_label3(Libelle(this, QStringLiteral("Label3"), Qt::white, 12, QRect(2430, 1920, 2325, 285))),
      m_label1(Libelle(this, QStringLiteral("Label1"), QColor(221, 128, 0), 20.25, QRect(150, 2580, 2205, 555))),
      m_label2(Libelle(this, QStringLiteral("Label2"), QColor(64, 64, 64), 8.25, QRect(150, 3075, 1785, 240))),
      m_info(Libelle(this, QStringLiteral("Info"), QColor(96, 96, 96), 9, QRect(135, 3930, 3435, 375))) {
  // Progress writers find the splash by name while its load handler runs.
  setObjectName(NomsShell::Accueil::Nom);
  setWindowTitle(QStringLiteral("CRM Brennix"));
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, Qt::white);
  setFixedSize(Twips::VersPixels(4845), Twips::VersPixels(4290));
  m_label3->setText(QStringLiteral("CRM Brennix"));
  m_info->setWordWrap(true);
  m_info->setText(QStringLiteral("Brennix Logiciels"));
}

// show() goes through this virtual method, so no later call can bring the splash up in an
// automatic instance.
void Accueil::setVisible(bool visible) { QWidget::setVisible(visible && !Principale::EstInstanceAuto()); }

QString Accueil::Info() const { return m_info->text(); }

void Accueil::DefinirInfo(const QString& texte) {
  m_info->setText(texte);
  // Painting at once shows the text even when the caller then blocks without returning to the
  // event loop.
  m_info->repaint();
}

// Child widgets are painted over their parent, so the labels stay visible on top of the picture.
void Accueil::paintEvent(QPaintEvent*) {
  if (m_image.isNull()) return;
  QPainter peintre(this);
  peintre.drawPixmap(0, 0, m_image);
}

void Accueil::Charger() {
  if (Principale::EstInstanceAuto()) {
    hide();
    return;
  }
  Centrer();
  // The picture is drawn in its own pixel size, so it is used only at ratio 1; at other ratios the
  // scaled shapes remain.
  if (RatioUn()) {
    m_shape1->hide();
    m_shape2->hide();
    ChoisirImage();
  }
  hide();
  AfficherVersion();
  ApparaitreEnFondu();
  VerifierMiseAJour();
}

void Accueil::Centrer() {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  if (!ecran) return;
  const QRect zone = ecran->geometry();
  // The screen's origin is added because it need not be 0. On a 1920 by 1080 screen at the origin,
  // a window of 323 by 286 goes to 799, 397.
  move(zone.x() + zone.width() / 2 - width() / 2, zone.y() + zone.height() / 2 - height() / 2);
}

void Accueil::ChoisirImage() {
  // The working folder comes before the installation folder, and the first existing file ends the
  // search. If it cannot be decoded the pixmap is null and paintEvent draws nothing.
  for (const QString& chemin : {QDir::current().filePath(kImage), Installation::Fichier(kImage)}) {
    if (!QFileInfo::exists(chemin)) continue;
    m_image = QPixmap(chemin);
    update();
    return;
  }
}

void Accueil::AfficherVersion() {
  m_label1->setText(Traduire(QStringLiteral("Version")) + u' ' + QString::number(Version::Majeur) + u'.' +
                    QString::number(Version::Mineur));
  m_label2->setText(Traduire(QStringLiteral("Révision")) + u' ' + QString::number(Version::Revision));
}

void Accueil::ApparaitreEnFondu() {
  if (!Attente::ALaConsole()) {
    show();
    return;
  }
  // Being almost transparent before the first show() avoids a flash of the opaque window.
  Fenetres::RendreTransparent(this, 1);
  // Thirteen steps of 20, up to 241: the splash stays that translucent.
  for (int alpha = 1; alpha <= 241; alpha += 20) {
    // Pending events are handled between steps, so other handlers can run during the fade, which
    // lasts at least 13 times 40 ms, about half a second.
    QCoreApplication::processEvents();
    Attente::Patienter(40);
    Fenetres::RendreTransparent(this, static_cast<quint8>(alpha));
    show();
    repaint();
  }
}

void Accueil::VerifierMiseAJour() {
  // Only at the start-up of the only running instance: a splash shown once
  // the main window is up asks nothing. (The window is maximised from its
  // first frame, so its state does not tell the start-up apart.)
  const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom);
  if (principale && principale->isVisible() && !Demarrage::ChargementEnCours()) return;
  if (Principale::Coche(QStringLiteral("ControleMAJ"))) return;
  // The count includes this process, so 1 means that no other instance is running.
  if (ServicesSysteme::Courants().nombreInstances(QStringLiteral("Brennix")) != 1) return;
  if (Principale::SiteEditeur.isEmpty()) return;
  DefinirInfo(QStringLiteral("Vérification de mises à jour"));
  const std::optional<QString> page = MiseAJour::LirePage(MiseAJour::AdressePageVersion());
  // A page that could not be read ends the check silently, just like a page that announces nothing
  // new.
  if (!page || !MiseAJour::NouvelleVersionAnnoncee(Systeme::HtmlVersTexte(*page))) return;
  // The splash stays on top of other windows and could cover the question, so it is hidden first.
  hide();
  const int reponse = AfficherMessage(
      QStringLiteral("Une mise à jour de CRM Brennix est disponible, Souhaitez-vous la télécharger maintenant ?"), 1);
  if (reponse != Reponse::Ok) return;
  // The browser offers the download; nothing downloaded is run from here.
  LanceurCourant().OuvrirAvecBureau(MiseAJour::AdresseTelechargement());
  // Set only once the user has accepted and the download address has been opened; each earlier
  // exit leaves the flag untouched.
  Principale::Terminer = 1;
}
