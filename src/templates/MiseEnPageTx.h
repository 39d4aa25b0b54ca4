#pragma once
// Pages of a word-processor document: the main text cut into pages of the
// page set-up, with on each page its header and footer (the first-page ones
// on page 1, the even-page ones on even pages, the default ones elsewhere,
// each when the document has it). Paints a page and writes the whole
// document as PDF.
//
// Layout is done at 72 dots an inch, so a layout unit is a point and the
// page set-up in twips divides by 20.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QPainter;
class QRectF;
class QTextBlock;
class QTextDocument;

// Page set-up in twips (A4 portrait, 15 mm margins by default).
struct PageTx {
  double largeur = 11906;
  double hauteur = 16837;
  double margeGauche = 850.5;
  double margeDroite = 850.5;
  double margeHaut = 850.5;
  double margeBas = 850.5;
};

class MiseEnPageTx {
 public:
  // Header and footer parts by their numbers: 1 header, 2 first-page
  // header, 4 footer, 8 first-page footer, 128 even-page header, 256
  // even-page footer. The documents are copied: the caller's stay as they
  // are.
  MiseEnPageTx(const QTextDocument& corps, const std::map<int, const QTextDocument*>& parties, const PageTx& page);
  ~MiseEnPageTx();
  // The copies are laid out for m_surface: the object cannot move.
  MiseEnPageTx(const MiseEnPageTx&) = delete;
  MiseEnPageTx& operator=(const MiseEnPageTx&) = delete;

  // Number of pages; a document always has one.
  int CurrentPages() const;
  // Paints page (0-based) with its header and footer; the painter's unit is
  // the point, its origin the page's top-left corner.
  void PeindrePage(QPainter& peintre, int page) const;
  // The whole document as a PDF file of the page size. False, with no file
  // left, when the file cannot be written (a missing folder, a locked file).
  bool EnregistrerPdf(const QString& fichier, const QString& titre = QString()) const;

  // The part numbers of the header and footer of a page (0-based); 0 when
  // the page has none.
  int EnteteDeLaPage(int page) const;
  int PiedDeLaPage(int page) const;
  // Position in the main text of the first character laid out on a page
  // (0-based).
  int PositionDebutPage(int page) const;

  // Where a position of the main text is printed, each counted from 1: its
  // page, its line on that page (wrapped lines count) and its column in
  // that line.
  struct Emplacement {
    int page = 1;
    int ligne = 1;
    int colonne = 1;
  };
  Emplacement Situer(int position) const;

 private:
  std::unique_ptr<QTextDocument> Copie(const QTextDocument& source, double largeur);
  double HauteurPartie(int numero) const;
  QRectF CadreBloc(const QTextBlock& bloc) const;
  void PeindreCorps(QPainter& peintre, double debut) const;

  QImage m_surface;  // the 72-dpi device the copies are laid out for
  PageTx m_page;
  std::unique_ptr<QTextDocument> m_corps;
  std::map<int, std::unique_ptr<QTextDocument>> m_parties;
  double m_largeurTexte = 0;
  double m_hauteurEntete = 0;
  double m_hauteurPied = 0;
  double m_hauteurCorps = 0;
};
