#pragma once
// Helpers the screens use around their windows: uniform opacity for fades,
// the running programs' window titles, the template editor, and pictures
// enlarged on denser screens.

#include <QString>
#include <QWidget>

class QLineEdit;

namespace Fenetres {

// Makes the window layered (for its whole life) and gives it the opacity
// alpha / 255. A window just made layered with alpha 0 is not drawn at all
// until a later call gives it an alpha.
void RendreTransparent(QWidget* forme, quint8 alpha);
// Opacity of a layered window; alpha 0 leaves it as it is, and a window that
// is not layered is left alone.
void AppliquerTransparence(QWidget* forme, quint8 alpha);
bool EstSuperposee(const QWidget* forme);

// Whether the title of a running program's window holds texte, both compared
// as NormaliserTexte keys (so case, accents and punctuation do not count).
bool FenetreExiste(const QString& texte);
// How many running programs' windows bear exactly this title (case counts).
int NbFenetres(const QString& titre);

// A screen that a later part of the program fills in: an empty window of a
// default size with its caption, which it also shows as its heading, so
// that every way to it already opens, closes and comes to the front.
QWidget* NouvelEcranVide(const QString& titre);
// The same look on a stand-in of one's own class, which offers the methods
// that other screens call on the real one.
void HabillerEcranVide(QWidget* ecran, const QString& titre);
// A text box of the screen, named so that other screens reach it by name.
QLineEdit* NouvelleBoite(QWidget* parent, const QString& nom);

// Places a window of its own (a dialog) in the middle of the main window,
// frame counted: left = main window's left + (its width - the window's
// width) / 2, top likewise. Nothing without a main window.
void CentrerSurPrincipale(QWidget* fenetre);
// The same at the window's first showing, once its layout has given it its
// size: what a screen asks at its loading.
void CentrerSurPrincipaleALOuverture(QWidget* fenetre);

// At a screen ratio (Principale::RatioDPI) other than 1, every picture of the
// form that shows its image at its own size is switched to stretching and
// enlarged by the ratio; labels and other controls keep their size and no
// control moves. False, with nothing touched, when the ratio is not a
// number in the regional format.
bool AjusterControles(QWidget* forme);

// The hourglass over a window for the length of a scope; lifted early
// before a message is shown.
class Sablier {
 public:
  explicit Sablier(QWidget& fenetre) : m_fenetre(fenetre) { m_fenetre.setCursor(Qt::WaitCursor); }
  ~Sablier() { Lever(); }
  void Lever() { m_fenetre.unsetCursor(); }
  Sablier(const Sablier&) = delete;
  Sablier& operator=(const Sablier&) = delete;

 private:
  QWidget& m_fenetre;
};

}  // namespace Fenetres
