#pragma once
// The printers of the system as the print preview uses them: the settings
// of the application's current printer (Windows paper codes, orientation 1
// portrait / 2 landscape), the installed printers, the print and print
// set-up dialogs, and the device a print run paints on. The Qt provider
// reads QPrinterInfo and shows QPrintDialog; tests install a provider of
// their own (a fixed list of printers, scripted dialogs, PDF output).

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPrinter;

struct ReglagesImprimante {
  QString nom;
  // Driver and port have no meaning here: always empty.
  QString pilote;
  QString port;
  int orientation = 1;
  int formatPapier = 9;  // A4
  int sourcePapier = 0;
  int couleur = 2;     // 1 monochrome, 2 colour
  int rectoVerso = 1;  // 1 simplex, 2 long side, 3 short side
  int qualite = 0;
  int copies = 1;
  // Follows the system's default printer.
  bool suitDefaut = true;
};

// What a print dialog gives back.
struct ChoixImpression {
  QString nomImprimante;
  ReglagesImprimante reglages;  // orientation, colour, duplex, source, paper, quality, copies
  bool pagesChoisies = false;   // the page-numbers flag: a range was chosen
  int dePage = 1;
  int aPage = 1;
};

class FournisseurImprimantes {
 public:
  virtual ~FournisseurImprimantes() = default;
  // Names of the installed printers, in the system's order.
  virtual QStringList Imprimantes() const = 0;
  // The system's default printer, with its own settings; an empty name when
  // no printer is installed.
  virtual ReglagesImprimante ParDefaut() const = 0;
  // The settings of an installed printer.
  virtual ReglagesImprimante Reglages(const QString& nom) const = 0;
  // The print set-up dialog filled from the settings; nothing on a cancel.
  virtual std::optional<ChoixImpression> DialogueOptions(QWidget* parent, const ReglagesImprimante& reglages) = 0;
  // The print dialog with pages min..max offered; nothing on a cancel.
  virtual std::optional<ChoixImpression> DialoguePages(QWidget* parent, const ReglagesImprimante& reglages, int min,
                                                       int max) = 0;
  // The printer of those settings, ready to be painted on.
  virtual std::unique_ptr<QPrinter> Ouvrir(const ReglagesImprimante& reglages, const QString& nomDocument) = 0;
};

namespace Imprimantes {

// The provider in use: the Qt one unless another was installed.
FournisseurImprimantes& Fournisseur();
// nullptr puts back the Qt provider.
void DefinirFournisseur(std::shared_ptr<FournisseurImprimantes> fournisseur);

// The application's current printer. Following the default printer, it
// reads the default printer's name and paper again, keeping its own
// orientation.
ReglagesImprimante& Courante();
void SuivreDefaut(bool suivre);
void Actualiser();

// "A4", "Letter US"... or the code as text.
QString NomFormatPapier(int code);
// The paper a print on that printer will use: the named paper, or for a
// queue that names none the page Qt prints it on (never a bare code).
QString NomPapierEnService(const ReglagesImprimante& reglages);
// The page of a paper code in that orientation, in twips; 0 × 0 for a code
// Qt does not know.
QSize TaillePapier(int code, int orientation);
// Makes the installed printer whose name, in capitals, equals nom in
// capitals the current printer; when several do, the last one. False when
// none does (the current printer stays).
bool ChoisirParNom(const QString& nom);
// Copies the dialog's settings onto the current printer.
void Appliquer(const ChoixImpression& choix, bool avecCopies);

}  // namespace Imprimantes

// The system's printers through QPrinterInfo and QPrintDialog.
class FournisseurImprimantesQt : public FournisseurImprimantes {
 public:
  QStringList Imprimantes() const override;
  ReglagesImprimante ParDefaut() const override;
  ReglagesImprimante Reglages(const QString& nom) const override;
  std::optional<ChoixImpression> DialogueOptions(QWidget* parent, const ReglagesImprimante& reglages) override;
  std::optional<ChoixImpression> DialoguePages(QWidget* parent, const ReglagesImprimante& reglages, int min,
                                               int max) override;
  std::unique_ptr<QPrinter> Ouvrir(const ReglagesImprimante& reglages, const QString& nomDocument) override;

  // Settings to and from a QPrinter.
  static void VersImprimante(const ReglagesImprimante& reglages, QPrinter& imprimante);
  static ReglagesImprimante DepuisImprimante(const QPrinter& imprimante);
};
