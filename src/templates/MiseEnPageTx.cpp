#include "templates/MiseEnPageTx.h"

#include "platform/traitementtexte/BorduresParagraphesTx.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>

namespace {

constexpr double kTwipsParPoint = 20;
constexpr int kEntete = 1, kEntetePremiere = 2, kPied = 4, kPiedPremiere = 8, kEntetePaire = 128, kPiedPaire = 256;
// Room kept between the header and the text, and the text and the footer.
constexpr double kEcart = 6;
constexpr double kDebordLigne = 1.01;
// The text keeps at least this much of the page whatever the headers take.
constexpr double kHauteurCorpsMinimale = 72;

}  // namespace

MiseEnPageTx::MiseEnPageTx(const QTextDocument& corps, const std::map<int, const QTextDocument*>& parties,
                           const PageTx& page)
    : m_surface(1, 1, QImage::Format_RGB32), m_page(page) {
  const int pointsParMetre = qRound(72 / 0.0254);
  m_surface.setDotsPerMeterX(pointsParMetre);
  m_surface.setDotsPerMeterY(pointsParMetre);
  m_largeurTexte = std::max(36.0, (page.largeur - page.margeGauche - page.margeDroite) / kTwipsParPoint);
  for (const auto& [numero, partie] : parties) {
    if (partie && !partie->isEmpty()) m_parties[numero] = Copie(*partie, m_largeurTexte);
  }
  for (int numero : {kEntete, kEntetePremiere, kEntetePaire})
    m_hauteurEntete = std::max(m_hauteurEntete, HauteurPartie(numero));
  for (int numero : {kPied, kPiedPremiere, kPiedPaire}) m_hauteurPied = std::max(m_hauteurPied, HauteurPartie(numero));
  const double utile = (page.hauteur - page.margeHaut - page.margeBas) / kTwipsParPoint;
  m_hauteurCorps = std::max(kHauteurCorpsMinimale, utile - m_hauteurEntete - m_hauteurPied);
  m_corps = Copie(corps, m_largeurTexte);
  m_corps->setPageSize(QSizeF(m_largeurTexte, m_hauteurCorps));
}

MiseEnPageTx::~MiseEnPageTx() = default;

std::unique_ptr<QTextDocument> MiseEnPageTx::Copie(const QTextDocument& source, double largeur) {
  std::unique_ptr<QTextDocument> copie(source.clone());
  copie->documentLayout()->setPaintDevice(&m_surface);
  copie->setDocumentMargin(0);
  copie->setTextWidth(largeur);
  return copie;
}

double MiseEnPageTx::HauteurPartie(int numero) const {
  const auto partie = m_parties.find(numero);
  if (partie == m_parties.end()) return 0;
  return partie->second->documentLayout()->documentSize().height() + kEcart;
}

int MiseEnPageTx::CurrentPages() const { return std::max(1, m_corps->pageCount()); }

int MiseEnPageTx::EnteteDeLaPage(int page) const {
  if (page == 0 && m_parties.count(kEntetePremiere)) return kEntetePremiere;
  if (page % 2 == 1 && m_parties.count(kEntetePaire)) return kEntetePaire;
  return m_parties.count(kEntete) ? kEntete : 0;
}

int MiseEnPageTx::PiedDeLaPage(int page) const {
  if (page == 0 && m_parties.count(kPiedPremiere)) return kPiedPremiere;
  if (page % 2 == 1 && m_parties.count(kPiedPaire)) return kPiedPaire;
  return m_parties.count(kPied) ? kPied : 0;
}

// The layout's rectangle of a block starts where the block was placed, but
// a block whose first line did not fit there starts on the next page: its
// lines lie lower by the room left at the foot of the page before. This is
// where its lines are.
QRectF MiseEnPageTx::CadreBloc(const QTextBlock& bloc) const {
  QRectF cadre = m_corps->documentLayout()->blockBoundingRect(bloc);
  cadre.translate(0, bloc.layout()->boundingRect().top());
  return cadre;
}

int MiseEnPageTx::PositionDebutPage(int page) const {
  if (page <= 0) return 0;
  const double debut = page * m_hauteurCorps;
  for (QTextBlock bloc = m_corps->begin(); bloc.isValid(); bloc = bloc.next()) {
    if (CadreBloc(bloc).bottom() < debut) continue;
    const QTextLayout* lignes = bloc.layout();
    for (int i = 0; i < lignes->lineCount(); ++i) {
      const QTextLine ligne = lignes->lineAt(i);
      if (lignes->position().y() + ligne.y() + kDebordLigne >= debut) return bloc.position() + ligne.textStart();
    }
  }
  return std::max(m_corps->characterCount() - 1, 0);
}

MiseEnPageTx::Emplacement MiseEnPageTx::Situer(int position) const {
  Emplacement e;
  position = std::clamp(position, 0, std::max(m_corps->characterCount() - 1, 0));
  const int pages = CurrentPages();
  int page = 0;
  while (page + 1 < pages && PositionDebutPage(page + 1) <= position) ++page;
  e.page = page + 1;
  const QTextBlock cible = m_corps->findBlock(position);
  if (!cible.isValid() || !cible.layout()) return e;
  const QTextLine ligne = cible.layout()->lineForTextPosition(position - cible.position());
  if (!ligne.isValid()) return e;
  e.colonne = position - cible.position() - ligne.textStart() + 1;
  // The lines laid out on the page up to the position's.
  const double debut = page * m_hauteurCorps;
  int avant = 0;
  QAbstractTextDocumentLayout* disposition = m_corps->documentLayout();
  for (QTextBlock bloc = m_corps->begin(); bloc.isValid(); bloc = bloc.next()) {
    const QTextLayout* lignes = bloc.layout();
    const double haut = disposition->blockBoundingRect(bloc).top();
    for (int i = 0; i < lignes->lineCount(); ++i) {
      const QTextLine l = lignes->lineAt(i);
      if (bloc == cible && l.lineNumber() > ligne.lineNumber()) break;
      if (haut + l.y() + kDebordLigne >= debut) ++avant;
    }
    if (bloc == cible) break;
  }
  e.ligne = std::max(1, avant);
  return e;
}

void MiseEnPageTx::PeindrePage(QPainter& peintre, int page) const {
  const double gauche = m_page.margeGauche / kTwipsParPoint;
  const double haut = m_page.margeHaut / kTwipsParPoint;
  const double bas = (m_page.hauteur - m_page.margeBas) / kTwipsParPoint;
  const auto peindre = [&](QTextDocument& document, double y, const QRectF& zone) {
    peintre.save();
    peintre.translate(gauche, y);
    document.drawContents(&peintre, zone);
    BorduresParagraphesTx::Peindre(peintre, document, zone, kTwipsParPoint);
    peintre.restore();
  };
  if (const int entete = EnteteDeLaPage(page)) {
    QTextDocument& document = *m_parties.at(entete);
    peindre(document, haut, QRectF(QPointF(0, 0), document.documentLayout()->documentSize()));
  }
  const double debut = page * m_hauteurCorps;
  peintre.save();
  peintre.translate(gauche, haut + m_hauteurEntete - debut);
  peintre.setClipRect(QRectF(0, debut, m_largeurTexte, m_hauteurCorps), Qt::IntersectClip);
  PeindreCorps(peintre, debut);
  peintre.restore();
  // Paragraph borders stand just outside the text, in the side margins.
  peintre.save();
  peintre.translate(gauche, haut + m_hauteurEntete - debut);
  peintre.setClipRect(QRectF(-gauche, debut, m_page.largeur / kTwipsParPoint, m_hauteurCorps), Qt::IntersectClip);
  BorduresParagraphesTx::Peindre(peintre, *m_corps, QRectF(0, debut, m_largeurTexte, m_hauteurCorps), kTwipsParPoint);
  peintre.restore();
  if (const int pied = PiedDeLaPage(page)) {
    QTextDocument& document = *m_parties.at(pied);
    const QSizeF taille = document.documentLayout()->documentSize();
    peindre(document, bas - taille.height(), QRectF(QPointF(0, 0), taille));
  }
}

bool MiseEnPageTx::EnregistrerPdf(const QString& fichier, const QString& titre) const {
  const QFileInfo info(fichier);
  if (fichier.isEmpty() || !info.absoluteDir().exists() || info.isDir()) return false;
  bool reussi = false;
  {
    QPdfWriter pdf(fichier);
    pdf.setCreator(QStringLiteral("Brennix"));
    pdf.setTitle(titre);
    pdf.setPageSize(QPageSize(QSizeF(m_page.largeur / kTwipsParPoint, m_page.hauteur / kTwipsParPoint),
                              QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter peintre;
    if (peintre.begin(&pdf)) {
      const double echelle = pdf.resolution() / 72.0;
      peintre.scale(echelle, echelle);
      for (int page = 0; page < CurrentPages(); ++page) {
        if (page > 0) pdf.newPage();
        PeindrePage(peintre, page);
      }
      reussi = peintre.end();
    }
  }
  if (!reussi || QFileInfo(fichier).size() == 0) {
    QFile::remove(fichier);
    return false;
  }
  return true;
}

// The layout moves a line that does not fit to the next page, but a line's
// drawn height is rounded up to the next point, so it may overhang the edge
// by less than a point; and the layout, asked for a zone, also draws the
// line just above it. A clip hides such lines but leaves them in a PDF's
// text. So the paragraph that comes from the page before is drawn here line
// by line, and the layout draws only the paragraphs that start on the page.
void MiseEnPageTx::PeindreCorps(QPainter& peintre, double debut) const {
  QAbstractTextDocumentLayout* disposition = m_corps->documentLayout();
  const double fin = debut + m_hauteurCorps - kDebordLigne;
  double haut = debut + kDebordLigne;
  for (QTextBlock bloc = m_corps->begin(); bloc.isValid(); bloc = bloc.next()) {
    const QRectF cadre = CadreBloc(bloc);
    if (cadre.bottom() < haut) continue;
    if (cadre.top() + kDebordLigne >= debut) break;
    if (QTextCursor(bloc).currentFrame() != m_corps->rootFrame()) continue;
    const QTextLayout* lignes = bloc.layout();
    for (int i = 0; i < lignes->lineCount(); ++i) {
      const QTextLine ligne = lignes->lineAt(i);
      const double y = lignes->position().y() + ligne.y();
      if (y + kDebordLigne >= debut && y < fin) ligne.draw(&peintre, lignes->position());
    }
    haut = std::max(haut, cadre.bottom() + 0.01);
  }
  if (haut < fin) {
    QAbstractTextDocumentLayout::PaintContext contexte;
    contexte.palette.setColor(QPalette::Text, peintre.pen().color());
    contexte.clip = QRectF(0, haut, m_largeurTexte, fin - haut);
    disposition->draw(&peintre, contexte);
  }
}
