#pragma once
// The rules of the print preview without its window: where its panels and
// its page picture go (all in twips), the zoom that fits a page into the
// picture, the state of the page buttons, the page run on a printer, and
// the history entry a print leaves in the journal of the company.

#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <optional>

class MiseEnPageTx;
class QPrinter;

namespace ApercuImpression {

inline constexpr int LargeurPanneau = 3500;  // Frame2

// What the layout reads of the window and of its fixed controls.
struct Fenetre {
  int largeur = 0;             // the window's width
  int largeurInterieure = 0;   // its inner width and height
  int hauteurInterieure = 0;
  int largeurBarre = 0;        // Frame1, the page bar
  int hauteurBarre = 0;
  int hauteurAnnuler = 0;      // btnClose
};

struct Disposition {
  QRect panneau;        // Frame2
  QRect zonePage;       // picMain
  QPoint barre;         // Frame1's top-left corner
  int hautAnnuler = 0;  // btnClose's top in the panel
  QRect page;           // picPage1, in picMain
};

// Form_Resize then PlacerPage. A size that would be negative is 0; the page
// picture keeps pageActuelle's size when the computed one is below 1 twip,
// and the page of the printer (pageImprimante) its proportions.
Disposition Disposer(const Fenetre& fenetre, QSize pageImprimante, QSize pageActuelle);
// PlacerPage alone, from the page area's size.
QRect PlacerPage(QSize zonePage, QSize pageImprimante, QSize pageActuelle);

// The zoom in per cent that fits the page into the picture: by the width
// when the height leaves room, else by the height; nothing (the picture
// stays blank) when the width would give less than 10 %.
std::optional<int> AjusterZoom(QSize image, QSize pageImprimante);

struct Navigation {
  bool suivante = false;   // btnNext
  bool precedente = false; // btnPrevious
  QString libelle;         // lblPage
};
Navigation MajNavigation(int page, int pages);

// "Orientation : Portrait" for 1, "Orientation : Paysage" otherwise.
QString LibelleOrientation(int orientation);

// Pages de to a (1-based, kept inside the document) on the printer, with no
// page after the last. False as soon as the printer fails: the run is then
// not whole.
bool ImprimerPages(const MiseEnPageTx& pages, QPrinter& imprimante, int de, int a);

// What the company screen shows: its company number, the contact name and
// the company name.
struct CarteAffichee {
  QString num;
  QString nomContact;
  QString raisonSociale;
};
// The screen's boxes, empty when it is not loaded.
CarteAffichee LireCarte();

struct Destinataire {
  int numSoc = 0;
  QString nom;
};
// The company a print is journaled for: the document's own (a positive
// number) when it has one, else the one the company screen shows; named by
// its contact, else by its name, as the screen shows them for the screen's
// company and as its row holds them for another. Nothing when there is no
// company, or the document's company has no row.
std::optional<Destinataire> DestinataireImpression(const QVariant& numSocDocument, const CarteAffichee& carte);

// "Impression courrier postal à <nom>" CR LF "Modele : <titre>".
QString TexteImpression(const QString& nom, const QString& titre);

}  // namespace ApercuImpression
