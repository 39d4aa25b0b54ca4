/*
 * Handles windows on behalf of the screens: fades, a search through the titles of running
 * programs, empty screens, centring and picture scaling. A dynamic property marks a window as
 * layered. RendreTransparent sets it and AppliquerTransparence tests it, so a fade has no effect
 * until the first has run. Both title lookups read the same list, cut and decoded in one way.
 * Centring measures against Cadre(), either at once or through an event filter that waits for the
 * window to be shown.
 */
#include "core/OutilsFenetres.h"

#include "core/Ansi.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "platform/RegistreProcessus.h"
#include "platform/Twips.h"

#include <QLineEdit>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

namespace Fenetres {

namespace {

constexpr char kSuperposee[] = "brennixSuperposee";

// Titles were read as code-page text of at most 254 characters.
constexpr int kLongueurTitre = 254;

// The cut falls on the encoded bytes, before decoding, so the limit counts code-page text and not
// QString characters.
QString TitreLu(const QString& titre) { return Ansi::Decoder(Ansi::Encoder(titre).left(kLongueurTitre)); }

QStringList TitresDesProgrammes() {
  QStringList titres;
  for (const RegistreProcessus::Entree& entree : RegistreProcessus::Entrees()) {
    const QString titre = TitreLu(entree.titre);
    if (!titre.isEmpty()) titres << titre;
  }
  return titres;
}

bool EstImageNonEtiree(const QLabel* image) { return !image->pixmap().isNull() && !image->hasScaledContents(); }

}  // namespace

void RendreTransparent(QWidget* forme, quint8 alpha) {
  if (!forme) return;
  if (!EstSuperposee(forme)) {
    // The mark must come before the call to AppliquerTransparence, which ignores a window without
    // it.
    forme->setProperty(kSuperposee, true);
    // A freshly layered window has no opacity yet: it is not drawn.
    forme->setWindowOpacity(0.0);
  }
  AppliquerTransparence(forme, alpha);
}

void AppliquerTransparence(QWidget* forme, quint8 alpha) {
  if (!forme || !EstSuperposee(forme) || alpha == 0) return;
  forme->setWindowOpacity(alpha / 255.0);
}

bool EstSuperposee(const QWidget* forme) { return forme && forme->property(kSuperposee).toBool(); }

bool FenetreExiste(const QString& texte) {
  const QString cherche = TraitementChaines::NormaliserTexte(texte);
  for (const QString& titre : TitresDesProgrammes()) {
    // An empty key is contained in any title, so it answers true as soon as one titled window
    // exists.
    if (TraitementChaines::NormaliserTexte(titre).contains(cherche)) return true;
  }
  return false;
}

int NbFenetres(const QString& titre) { return static_cast<int>(TitresDesProgrammes().count(titre)); }

QLineEdit* NouvelleBoite(QWidget* parent, const QString& nom) {
  auto* boite = new QLineEdit(parent);
  boite->setObjectName(nom);
  return boite;
}

QWidget* NouvelEcranVide(const QString& titre) {
  auto* ecran = new QWidget;
  HabillerEcranVide(ecran, titre);
  return ecran;
}

void HabillerEcranVide(QWidget* ecran, const QString& titre) {
  ecran->setWindowTitle(titre);
  ecran->setAutoFillBackground(true);
  auto* entete = new QLabel(titre, ecran);
  entete->setObjectName(QStringLiteral("Entete"));
  QFont police = entete->font();
  police.setPointSizeF(14);
  police.setBold(true);
  entete->setFont(police);
  entete->setStyleSheet(QStringLiteral("color: rgb(27, 63, 115)"));
  auto* disposition = new QVBoxLayout(ecran);
  disposition->setContentsMargins(Twips::VersPixels(300), Twips::VersPixels(300), Twips::VersPixels(300),
                                  Twips::VersPixels(300));
  disposition->addWidget(entete);
  disposition->addStretch(1);
  ecran->resize(Twips::VersPixels(12000), Twips::VersPixels(7500));
}

void CentrerSurPrincipale(QWidget* fenetre) {
  const auto* principale = dynamic_cast<QWidget*>(Cadre());
  if (!fenetre || !principale) return;
  const QRect p = principale->frameGeometry();
  const QSize taille = fenetre->frameGeometry().size();
  // With a main window at left 100 and 1000 wide, a window 400 wide goes to 100 + (1000 - 400) / 2
  // = 400.
  fenetre->move(p.left() + (p.width() - taille.width()) / 2, p.top() + (p.height() - taille.height()) / 2);
}

namespace {

// The window is the filter's parent: if it is destroyed without ever being shown, the filter goes
// with it.
class CentrageALOuverture : public QObject {
 public:
  explicit CentrageALOuverture(QWidget* fenetre) : QObject(fenetre) { fenetre->installEventFilter(this); }
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (evenement->type() == QEvent::Show) {
      CentrerSurPrincipale(static_cast<QWidget*>(objet));
      // Deletion is deferred because this object is still running its own eventFilter. The filter
      // is removed at once, so a second showing leaves the window where the user put it.
      deleteLater();
      objet->removeEventFilter(this);
    }
    // The event is not consumed: the window still has to handle its own showing.
    return false;
  }
};

}  // namespace

void CentrerSurPrincipaleALOuverture(QWidget* fenetre) {
  if (fenetre) new CentrageALOuverture(fenetre);
}

bool AjusterControles(QWidget* forme) {
  bool estNombre = false;
  // The start-up writes the ratio in French ("1,25"): read back the same way
  // whatever the default locale.
  const double ratio = QLocale(QLocale::French).toDouble(Principale::RatioDPI, &estNombre);
  if (!estNombre) {
    qWarning().noquote() << "AjusterControles : rapport d'écran illisible" << Principale::RatioDPI;
    return false;
  }
  if (ratio == 1.0 || !forme) return true;
  const QList<QLabel*> images = forme->findChildren<QLabel*>();
  for (QLabel* image : images) {
    if (!EstImageNonEtiree(image)) continue;
    const QSize taille = image->size();
    // Stretching also marks the picture as done, since EstImageNonEtiree then refuses it and a
    // second call does not enlarge it again. At a ratio of 1.25, a 100 x 40 picture becomes 125 x
    // 50.
    image->setScaledContents(true);
    image->resize(qRound(taille.width() * ratio), qRound(taille.height() * ratio));
  }
  return true;
}

}  // namespace Fenetres
