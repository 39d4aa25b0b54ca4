#pragma once
// Printers for the tests: a fixed list, a default printer, dialogs that give
// a scripted answer (nothing: the user cancels), and a print run that goes
// to a PDF file.

#include "templates/FournisseurImprimantes.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

class FauxImprimantes : public FournisseurImprimantes {
 public:
  FauxImprimantes() { defaut.nom = QStringLiteral("Bureau d'accueil"); }

  QStringList noms{QStringLiteral("Bureau d'accueil"), QStringLiteral("Laser Compta")};
  ReglagesImprimante defaut;
  std::optional<ChoixImpression> reponse;
  QString pdf;
  int dialogues = 0;
  int minVu = 0;
  int maxVu = 0;
  QString imprimanteOuverte;

  // A dialog's answer: that printer, with or without a page range.
  static ChoixImpression Choix(const QString& nom, std::optional<std::pair<int, int>> pages = std::nullopt) {
    ChoixImpression c;
    c.nomImprimante = nom;
    c.reglages.nom = nom;
    c.pagesChoisies = pages.has_value();
    if (pages) {
      c.dePage = pages->first;
      c.aPage = pages->second;
    }
    return c;
  }

  QStringList Imprimantes() const override { return noms; }
  ReglagesImprimante ParDefaut() const override { return defaut; }
  ReglagesImprimante Reglages(const QString& nom) const override {
    ReglagesImprimante r = defaut;
    r.nom = nom;
    return r;
  }
  std::optional<ChoixImpression> DialogueOptions(QWidget*, const ReglagesImprimante&) override {
    ++dialogues;
    return reponse;
  }
  std::optional<ChoixImpression> DialoguePages(QWidget*, const ReglagesImprimante&, int min, int max) override {
    ++dialogues;
    minVu = min;
    maxVu = max;
    return reponse;
  }
  std::unique_ptr<QPrinter> Ouvrir(const ReglagesImprimante& reglages, const QString& nomDocument) override {
    imprimanteOuverte = reglages.nom;
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(pdf);
    p->setDocName(nomDocument);
    p->setPageSize(QPageSize(QPageSize::id(reglages.formatPapier)));
    p->setPageOrientation(reglages.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return p;
  }
};
