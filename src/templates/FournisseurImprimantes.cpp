/*
 * Keeps one set of current printer settings for the application and translates such settings to
 * and from Qt's printer classes. The installed provider and the current settings live in two
 * function-local statics; Actualiser and ChoisirParNom refill the settings by asking
 * Fournisseur(), which falls back to the Qt provider. For a dialog, VersImprimante writes the
 * settings onto a temporary QPrinter, the dialog changes that QPrinter, and DepuisImprimante reads
 * it back into a ChoixImpression. The choice is merely returned: Appliquer is what copies it onto
 * the current settings.
 */
#include "templates/FournisseurImprimantes.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr int kPortrait = 1;
constexpr int kPaysage = 2;
constexpr int kMonochrome = 1;
constexpr int kCouleur = 2;
// A twip is 1/1440 inch and an inch is 25.4 mm, so one millimetre is about 56.69 twips.
constexpr double kTwipsParMillimetre = 1440 / 25.4;

// Returns a reference because DefinirFournisseur assigns through it. An empty pointer means that
// the Qt provider is in use.
std::shared_ptr<FournisseurImprimantes>& Installe() {
  static std::shared_ptr<FournisseurImprimantes> fournisseur;
  return fournisseur;
}

QPrinter::DuplexMode Duplex(int rectoVerso) {
  switch (rectoVerso) {
    case 2:
      return QPrinter::DuplexLongSide;
    case 3:
      return QPrinter::DuplexShortSide;
    default:
      return QPrinter::DuplexNone;
  }
}

// Not an exact inverse of Duplex: automatic duplex also gives 2, so it comes back as long side
// after a round trip. Modes not listed count as simplex.
int RectoVerso(QPrinter::DuplexMode duplex) {
  switch (duplex) {
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto:
      return 2;
    case QPrinter::DuplexShortSide:
      return 3;
    default:
      return 1;
  }
}

ReglagesImprimante DepuisInfo(const QPrinterInfo& info) {
  ReglagesImprimante reglages;
  // A null info, as for an unknown name or a system without a default printer, gives the
  // structure's defaults with an empty name.
  if (info.isNull()) return reglages;
  // Orientation, source, quality and copies are not read from the info and keep the structure's
  // defaults.
  reglages.nom = info.printerName();
  reglages.formatPapier = info.defaultPageSize().windowsId();
  reglages.couleur = info.defaultColorMode() == QPrinter::GrayScale ? kMonochrome : kCouleur;
  reglages.rectoVerso = RectoVerso(info.defaultDuplexMode());
  return reglages;
}

std::optional<ChoixImpression> Montrer(QPrinter& imprimante, QWidget* parent, QAbstractPrintDialog::PrintDialogOptions options,
                                       int min, int max) {
  QPrintDialog dialogue(&imprimante, parent);
  dialogue.setOptions(options);
  if (options & QAbstractPrintDialog::PrintPageRange) {
    dialogue.setMinMax(min, max);
    imprimante.setFromTo(min, max);
  }
  // On acceptance the dialog has written the user's choices into imprimante, which the lines below
  // read back.
  if (dialogue.exec() != QDialog::Accepted) return std::nullopt;
  ChoixImpression choix;
  choix.nomImprimante = imprimante.printerName();
  choix.reglages = FournisseurImprimantesQt::DepuisImprimante(imprimante);
  // With pages 1 to 12 offered, choosing 3 to 5 gives true, 3, 5; printing everything gives false,
  // 1, 12.
  choix.pagesChoisies = imprimante.printRange() == QPrinter::PageRange;
  choix.dePage = choix.pagesChoisies ? imprimante.fromPage() : min;
  choix.aPage = choix.pagesChoisies ? imprimante.toPage() : max;
  return choix;
}

}  // namespace

namespace Imprimantes {

FournisseurImprimantes& Fournisseur() {
  static FournisseurImprimantesQt qt;
  return Installe() ? *Installe() : qt;
}

void DefinirFournisseur(std::shared_ptr<FournisseurImprimantes> fournisseur) {
  Installe() = std::move(fournisseur);
  // Settings taken from the former provider may name a printer the new one lacks. The fresh
  // structure has suitDefaut true, so the next Actualiser loads the new provider's default
  // printer.
  Courante() = ReglagesImprimante();
}

ReglagesImprimante& Courante() {
  static ReglagesImprimante courante;
  return courante;
}

// Turning this off keeps the present printer and settings, because Actualiser then returns at
// once; turning it on replaces them immediately.
void SuivreDefaut(bool suivre) {
  Courante().suitDefaut = suivre;
  Actualiser();
}

void Actualiser() {
  ReglagesImprimante& courante = Courante();
  if (!courante.suitDefaut) return;
  // The assignment below overwrites the whole structure, so the orientation is saved first.
  // Copies, source and quality are not saved and take the provider's values.
  const int orientation = courante.orientation;
  courante = Fournisseur().ParDefaut();
  courante.suitDefaut = true;
  courante.orientation = orientation;
}

QString NomFormatPapier(int code) {
  switch (code) {
    case 1:
      return QStringLiteral("Letter US");
    case 8:
      return QStringLiteral("A3");
    case 9:
      return QStringLiteral("A4");
    case 11:
      return QStringLiteral("A5");
    case 27:
      return QStringLiteral("Env. DL");
    case 70:
      return QStringLiteral("A6");
    default:
      return QString::number(code);
  }
}

QString NomPapierEnService(const ReglagesImprimante& reglages) {
  const QPageSize::PageSizeId id = QPageSize::id(reglages.formatPapier);
  if (id != QPageSize::Custom) {
    const QString nom = NomFormatPapier(reglages.formatPapier);
    // NomFormatPapier gives back the bare number for a code outside its short list. Comparing with
    // that number detects the case, and Qt's own name is used instead.
    return nom == QString::number(reglages.formatPapier) ? QPageSize(id).name() : nom;
  }
  // A queue that names no paper prints on the page Qt gives that printer.
  QPrinter imprimante;
  if (!reglages.nom.isEmpty()) imprimante.setPrinterName(reglages.nom);
  return imprimante.pageLayout().pageSize().name();
}

QSize TaillePapier(int code, int orientation) {
  const QPageSize::PageSizeId id = QPageSize::id(code);
  if (id == QPageSize::Custom) return QSize(0, 0);
  const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
  const QSize twips(qRound(mm.width() * kTwipsParMillimetre), qRound(mm.height() * kTwipsParMillimetre));
  // A4 is 210 x 297 mm, which gives 11906 x 16838 twips in portrait and 16838 x 11906 in
  // landscape.
  return orientation == kPaysage ? twips.transposed() : twips;
}

bool ChoisirParNom(const QString& nom) {
  const QString cherche = nom.toUpper();
  QString trouve;
  for (const QString& imprimante : Fournisseur().Imprimantes())
    if (imprimante.toUpper() == cherche) trouve = imprimante;
  if (trouve.isEmpty()) return false;
  ReglagesImprimante& courante = Courante();
  // Reloading a printer that is already current would throw away settings changed since it was
  // chosen.
  if (courante.nom == trouve) return true;
  const bool suit = courante.suitDefaut;
  courante = Fournisseur().Reglages(trouve);
  courante.suitDefaut = suit;
  return true;
}

// Leaves the printer's name and suitDefaut alone. To change printer as well, call ChoisirParNom
// first, since it replaces the whole structure and would undo the settings copied here.
void Appliquer(const ChoixImpression& choix, bool avecCopies) {
  ReglagesImprimante& courante = Courante();
  courante.orientation = choix.reglages.orientation;
  courante.couleur = choix.reglages.couleur;
  courante.rectoVerso = choix.reglages.rectoVerso;
  courante.sourcePapier = choix.reglages.sourcePapier;
  courante.formatPapier = choix.reglages.formatPapier;
  courante.qualite = choix.reglages.qualite;
  if (avecCopies) courante.copies = choix.reglages.copies;
}

}  // namespace Imprimantes

QStringList FournisseurImprimantesQt::Imprimantes() const { return QPrinterInfo::availablePrinterNames(); }

ReglagesImprimante FournisseurImprimantesQt::ParDefaut() const { return DepuisInfo(QPrinterInfo::defaultPrinter()); }

ReglagesImprimante FournisseurImprimantesQt::Reglages(const QString& nom) const {
  return DepuisInfo(QPrinterInfo::printerInfo(nom));
}

std::optional<ChoixImpression> FournisseurImprimantesQt::DialogueOptions(QWidget* parent,
                                                                          const ReglagesImprimante& reglages) {
  QPrinter imprimante(QPrinter::HighResolution);
  VersImprimante(reglages, imprimante);
  // No page range is offered here, so 1, 1 only fill dePage and aPage of the result.
  return Montrer(imprimante, parent, QAbstractPrintDialog::PrintShowPageSize, 1, 1);
}

std::optional<ChoixImpression> FournisseurImprimantesQt::DialoguePages(QWidget* parent,
                                                                        const ReglagesImprimante& reglages, int min,
                                                                        int max) {
  QPrinter imprimante(QPrinter::HighResolution);
  VersImprimante(reglages, imprimante);
  return Montrer(imprimante, parent,
                 QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize |
                     QAbstractPrintDialog::PrintCollateCopies,
                 min, max);
}

// The caller owns the printer returned and starts the painting itself; the document name is set
// before that so that the print job carries it.
std::unique_ptr<QPrinter> FournisseurImprimantesQt::Ouvrir(const ReglagesImprimante& reglages,
                                                          const QString& nomDocument) {
  auto imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
  VersImprimante(reglages, *imprimante);
  imprimante->setDocName(nomDocument);
  return imprimante;
}

void FournisseurImprimantesQt::VersImprimante(const ReglagesImprimante& reglages, QPrinter& imprimante) {
  // An empty name leaves the printer Qt selected. Likewise a paper code Qt does not know leaves
  // the page size alone.
  if (!reglages.nom.isEmpty()) imprimante.setPrinterName(reglages.nom);
  imprimante.setPageOrientation(reglages.orientation == kPaysage ? QPageLayout::Landscape : QPageLayout::Portrait);
  const QPageSize::PageSizeId id = QPageSize::id(reglages.formatPapier);
  if (id != QPageSize::Custom) imprimante.setPageSize(QPageSize(id));
  imprimante.setColorMode(reglages.couleur == kMonochrome ? QPrinter::GrayScale : QPrinter::Color);
  imprimante.setDuplex(Duplex(reglages.rectoVerso));
  // Qt's paper sources are numbered as its own enumeration.
  imprimante.setPaperSource(static_cast<QPrinter::PaperSource>(reglages.sourcePapier));
  // Zero means that no resolution was asked for, so the printer keeps its own. The copy count
  // below is raised to at least 1.
  if (reglages.qualite > 0) imprimante.setResolution(reglages.qualite);
  imprimante.setCopyCount(std::max(reglages.copies, 1));
}

ReglagesImprimante FournisseurImprimantesQt::DepuisImprimante(const QPrinter& imprimante) {
  ReglagesImprimante reglages;
  reglages.nom = imprimante.printerName();
  reglages.orientation = imprimante.pageLayout().orientation() == QPageLayout::Landscape ? kPaysage : kPortrait;
  reglages.formatPapier = imprimante.pageLayout().pageSize().windowsId();
  reglages.couleur = imprimante.colorMode() == QPrinter::GrayScale ? kMonochrome : kCouleur;
  reglages.rectoVerso = RectoVerso(imprimante.duplex());
  reglages.sourcePapier = imprimante.paperSource();
  reglages.qualite = imprimante.resolution();
  reglages.copies = imprimante.copyCount();
  reglages.suitDefaut = false;
  return reglages;
}
