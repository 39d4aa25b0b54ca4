#pragma once
// Printing an HTML page: the page (a file or a text) is read into a
// QTextDocument, then shown in the print preview dialog or printed. Every
// screen that prints an HTML page goes through here (the document screen's
// preview of its editing page, the calendar's print-outs...).
//
// A page is shown once it is ready: loading goes through a Moteur, which
// says when its page is loaded, and a page that is not ready within the
// given time is given up without a word. Tests install a Moteur of their own
// (DefinirFabrique) that records what it is given and may never be ready.

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace ImpressionHtml {

class Moteur {
 public:
  virtual ~Moteur() = default;
  // Starts loading the page; calls pret once it is loaded (possibly before
  // returning). A page that cannot be loaded never calls it.
  virtual void Charger(const QString& fichier, std::function<void()> pret) = 0;
  virtual void ChargerTexte(const QString& html, std::function<void()> pret) = 0;
  // The loaded page in the print preview dialog, modal, owned by parent.
  virtual void Apercu(QWidget* parent) = 0;
  // The loaded page on the printer; false when it cannot be painted on.
  virtual bool Imprimer(QPrinter& imprimante) = 0;
};

using Fabrique = std::function<std::unique_ptr<Moteur>()>;
// nullptr puts back the QTextDocument engine.
void DefinirFabrique(Fabrique fabrique);
std::unique_ptr<Moteur> NouveauMoteur();

// The window a preview is modal over: the window of the screen that asked
// for it, else the active window, else the program's largest window shown.
// A preview is never left without one (it could then stand behind the main
// window it blocks).
QWidget* FenetreDuDialogue(QWidget* parent);

inline constexpr int DelaiChargementMs = 5000;

// Loads the file and, once it is ready, shows its print preview. Returns at
// once; a page not ready after delaiMs shows nothing and says nothing.
void AfficherApercuFichier(const QString& fichier, QWidget* parent, int delaiMs = DelaiChargementMs);
void AfficherApercuTexte(const QString& html, QWidget* parent, int delaiMs = DelaiChargementMs);

// Loads the file and waits for it (events keep running) at most delaiMs,
// then shows its print preview, modal. False, with nothing shown, when the
// page was not ready in time.
bool AttendreEtAfficherApercu(const QString& fichier, QWidget* parent, int delaiMs = DelaiChargementMs);

// Loads the page and prints it, waiting (events keep running) at most
// delaiMs for it to be ready. False when it was not ready or the printer
// failed.
bool ImprimerFichier(const QString& fichier, QPrinter& imprimante, int delaiMs = DelaiChargementMs);
bool ImprimerTexte(const QString& html, QPrinter& imprimante, int delaiMs = DelaiChargementMs);

// The text as a page of its own in UTF-8: a <meta charset="utf-8"> goes into
// its head (one is made when it has none) unless it declares a charset.
QByteArray PageUtf8(const QString& html);
// Writes PageUtf8 of the text to the file, replacing it; false (with the
// reason in *erreur) when it cannot be written whole.
bool EcrirePage(const QString& fichier, const QString& html, QString* erreur = nullptr);

}  // namespace ImpressionHtml
