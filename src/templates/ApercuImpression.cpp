/*
 * Works out the print preview's layout, zoom and page buttons, and runs the print itself, keeping
 * no state between calls. Disposer places the controls, then hands the area left over to
 * PlacerPage, which fits the printer's page into it. ImprimerPages paints a clamped run of pages
 * and tells whether all of it went through. DestinataireImpression takes the card that LireCarte
 * read and queries the database only when the document belongs to another company.
 */
#include "templates/ApercuImpression.h"

#include "companies/NomsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "templates/MiseEnPageTx.h"
#include "templates/SortiesDocument.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace ApercuImpression {

namespace {

constexpr int kEcartPanneau = 120;
constexpr int kMargeZone = 300;
constexpr int kBordPage = 200;
constexpr int kMargeAnnuler = 240;
constexpr int kZoomMinimal = 10;

// Callers widen to qint64 before subtracting, so the difference cannot overflow an int before it
// is cut at 0.
int Positif(qint64 valeur) { return static_cast<int>(std::max<qint64>(valeur, 0)); }

// a × b / c, rounded, 0 when c is 0.
int Proportion(qint64 a, qint64 b, qint64 c) {
  if (c == 0) return 0;
  return static_cast<int>(std::llround(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c)));
}

}  // namespace

// Fits by height first and falls back to width. With a 10000 x 20000 page, a 12000 x 10200 area
// gives h = 10000, w = 5000, placed at (3500, 100). A 4200 x 10200 area is too narrow for 5000, so
// w = 4000, h = 8000, placed at (100, 1100).
QRect PlacerPage(QSize zonePage, QSize pageImprimante, QSize pageActuelle) {
  int h = zonePage.height() - kBordPage;
  int w = Proportion(pageImprimante.width(), h, pageImprimante.height());
  int haut = 0;
  int gauche = 0;
  if (w > zonePage.width() - kBordPage) {
    w = zonePage.width() - kBordPage;
    h = Proportion(pageImprimante.height(), w, pageImprimante.width());
    haut = (zonePage.height() - h) / 2;
    gauche = kBordPage / 2;
  } else {
    haut = kBordPage / 2;
    gauche = (zonePage.width() - w) / 2;
  }
  // An area smaller than the border makes h or w negative, and a printer page with a zero side
  // makes one of them 0. Both cases keep the current size.
  const QSize taille = (h >= 1 && w >= 1) ? QSize(w, h) : pageActuelle;
  return QRect(QPoint(gauche, haut), taille);
}

Disposition Disposer(const Fenetre& fenetre, QSize pageImprimante, QSize pageActuelle) {
  Disposition d;
  d.panneau = QRect(0, 0, LargeurPanneau, Positif(qint64(fenetre.hauteurInterieure) - kEcartPanneau));
  d.barre = QPoint(LargeurPanneau + (fenetre.largeur - LargeurPanneau) / 2 - fenetre.largeurBarre / 2,
                   fenetre.hauteurInterieure - fenetre.hauteurBarre);
  d.hautAnnuler = Positif(qint64(fenetre.hauteurInterieure) - fenetre.hauteurAnnuler - kMargeAnnuler);
  // PlacerPage sizes the page area over what the resize gave it.
  const int h1 = fenetre.hauteurInterieure - fenetre.hauteurBarre;
  const QSize zone(Positif(qint64(fenetre.largeurInterieure) - LargeurPanneau - kEcartPanneau),
                   h1 >= 0 ? Positif(qint64(h1) - kMargeZone) : 0);
  d.zonePage = QRect(QPoint(LargeurPanneau, 0), zone);
  d.page = PlacerPage(zone, pageImprimante, pageActuelle);
  return d;
}

std::optional<int> AjusterZoom(QSize image, QSize pageImprimante) {
  if (pageImprimante.width() <= 0 || pageImprimante.height() <= 0) return std::nullopt;
  const int zH = Proportion(image.height(), 100, pageImprimante.height());
  const int zW = Proportion(image.width(), 100, pageImprimante.width());
  // The smaller ratio wins, so that both sides fit: a 4000 x 8000 picture for a 10000 x 16000 page
  // gives zH = 50 and zW = 40, hence 40.
  if (zH >= zW) {
    if (zW < kZoomMinimal) return std::nullopt;
    return zW;
  }
  return zH;
}

Navigation MajNavigation(int page, int pages) {
  Navigation n;
  n.suivante = pages > page;
  n.precedente = page >= 2;
  n.libelle = QStringLiteral("Page ") + QString::number(page) + QStringLiteral(" sur ") + QString::number(pages);
  return n;
}

QString LibelleOrientation(int orientation) {
  return orientation == 1 ? QStringLiteral("Orientation : Portrait") : QStringLiteral("Orientation : Paysage");
}

bool ImprimerPages(const MiseEnPageTx& pages, QPrinter& imprimante, int de, int a) {
  // Clamps the request to the document: 0 to 99 on three pages prints 1 to 3. An empty range
  // returns before the painter begins, so no print job is started.
  const int premiere = std::max(de, 1);
  const int derniere = std::min(a, pages.CurrentPages());
  if (derniere < premiere) return false;
  imprimante.setFullPage(true);
  imprimante.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter peintre;
  if (!peintre.begin(&imprimante)) return false;
  // The painter then works in points, 72 to the inch, whatever the printer's resolution: at 600
  // dpi one unit covers 8.33 dots.
  const double echelle = imprimante.resolution() / 72.0;
  peintre.scale(echelle, echelle);
  bool reussi = true;
  for (int page = premiere; page <= derniere && reussi; ++page) {
    // begin() has already opened the first sheet, so newPage() comes before each later page and no
    // blank sheet follows the last.
    if (page > premiere) reussi = imprimante.newPage();
    if (reussi) pages.PeindrePage(peintre, page - 1);
  }
  // end() stands first so that it runs even after a failed page; the other way round, && would
  // skip it.
  reussi = peintre.end() && reussi;
  return reussi && imprimante.printerState() != QPrinter::Error && imprimante.printerState() != QPrinter::Aborted;
}

CarteAffichee LireCarte() {
  CarteAffichee carte;
  const SocieteAffichee& ecran = Contexte::Societe();
  if (!ecran.Charge()) return carte;
  carte.num = ecran.Texte(QStringLiteral("Num"));
  carte.nomContact = ecran.NomContact();
  carte.raisonSociale = ecran.RaisonSociale();
  return carte;
}

std::optional<Destinataire> DestinataireImpression(const QVariant& numSocDocument, const CarteAffichee& carte) {
  const std::optional<qint32> document = SortiesDocument::Societe(numSocDocument);
  const std::optional<qint32> ecran = SortiesDocument::Societe(carte.num);
  const auto nomme = [](const QString& contact, const QString& societe) {
    return contact.trimmed().isEmpty() ? societe : contact;
  };
  // An empty ecran also differs from a document number, so this branch runs when the screen shows
  // no company. A failed connection or a missing row gives nothing rather than the screen's
  // company, which would journal the print under the wrong one.
  if (document && document != ecran) {
    auto base = OuvrirBase();
    if (!base) return std::nullopt;
    Enregistrements rs = base->OuvrirEnregistrements(
        QStringLiteral("SELECT NomContact, RaisonSociale FROM Societes WHERE Num = ?"), {*document});
    if (!rs.EstOuvert() || rs.EstFin()) return std::nullopt;
    return Destinataire{*document, nomme(rs.Texte(QStringLiteral("NomContact")), rs.Texte(QStringLiteral("RaisonSociale")))};
  }
  if (!ecran) return std::nullopt;
  return Destinataire{*ecran, nomme(carte.nomContact, carte.raisonSociale)};
}

QString TexteImpression(const QString& nom, const QString& titre) {
  return QStringLiteral("Impression courrier postal à ") + nom + QStringLiteral("\r\nModele : ") + titre;
}

}  // namespace ApercuImpression
