/*
 * Provides text search and replacement over a DocumentTx, with the dialog that drives them, and
 * the page setup dialog. The RechercheTx functions work on the document alone and move its
 * selection to each match. DialogueRechercheTx asks its editor for the attached document at each
 * action and consults EditionPermise before replacing. DialogueMiseEnPageTx copies page measures
 * and header and footer presence into its fields, and Appliquer writes them back.
 */
#include "platform/traitementtexte/DialoguesTx.h"

#include "core/MessageBox.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace RechercheTx {

// The search begins after the current selection, so repeated calls advance: with 3 characters
// selected at 10 it starts at 13. When nothing follows, it starts over from 0, which may find the
// same match again. On failure the selection is left alone.
bool Suivant(DocumentTx& document, const QString& texte, Qt::CaseSensitivity casse) {
  if (texte.isEmpty()) return false;
  int position = document.Find(texte, document.SelStart() + document.SelLength(), casse);
  if (position < 0) position = document.Find(texte, 0, casse);
  if (position < 0) return false;
  document.SetSelStart(position);
  document.SetSelLength(static_cast<int>(texte.size()));
  return true;
}

// Returns the number of replacements made, in one pass from the start of the text without
// wrapping. An empty search text is refused, since it has no length to advance by. Without a
// permis function every match is replaced.
int ToutRemplacer(DocumentTx& document, const QString& cherche, const QString& remplace, Qt::CaseSensitivity casse,
                  const std::function<bool(int, int)>& permis) {
  if (cherche.isEmpty()) return 0;
  int nombre = 0;
  for (int depart = 0;;) {
    const int position = document.Find(cherche, depart, casse);
    if (position < 0) return nombre;
    const int fin = position + static_cast<int>(cherche.size());
    if (permis && !permis(position, fin)) {
      // A refused match is skipped whole and not counted; searching again from its start would
      // find it forever.
      depart = fin;
      continue;
    }
    document.SetSelStart(position);
    document.SetSelLength(static_cast<int>(cherche.size()));
    document.SetSelText(remplace);
    // Resumes after the inserted text, so a replacement that contains the search text is not
    // replaced again: "a" by "aa" ends instead of growing without limit.
    depart = position + static_cast<int>(remplace.size());
    ++nombre;
  }
}

}  // namespace RechercheTx

DialogueRechercheTx::DialogueRechercheTx(EditeurTx& editeur)
    : QDialog(&editeur), m_editeur(editeur), m_cherche(new QLineEdit), m_remplace(new QLineEdit),
      m_casse(new QCheckBox(QStringLiteral("Respecter la casse"))) {
  setWindowTitle(QStringLiteral("Rechercher et remplacer"));
  auto* formulaire = new QFormLayout;
  formulaire->addRow(QStringLiteral("Rechercher :"), m_cherche);
  formulaire->addRow(QStringLiteral("Remplacer par :"), m_remplace);
  formulaire->addRow(QString(), m_casse);
  auto* boutons = new QHBoxLayout;
  const std::pair<QString, std::function<void()>> actions[] = {
      {QStringLiteral("Suivant"), [this] { Suivant(); }},
      {QStringLiteral("Remplacer"), [this] { Remplacer(); }},
      {QStringLiteral("Tout remplacer"), [this] { ToutRemplacer(); }},
      {QStringLiteral("Fermer"), [this] { close(); }},
  };
  for (const auto& [texte, action] : actions) {
    auto* bouton = new QPushButton(texte);
    // The connection stores its own copy of the action, so the local array may vanish when the
    // constructor ends.
    connect(bouton, &QPushButton::clicked, this, action);
    boutons->addWidget(bouton);
  }
  auto* disposition = new QVBoxLayout(this);
  disposition->addLayout(formulaire);
  disposition->addLayout(boutons);
}

Qt::CaseSensitivity DialogueRechercheTx::Sensibilite() const {
  return m_casse->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// No attached document or an empty field gives false silently; only a search that found nothing
// shows the message.
bool DialogueRechercheTx::Suivant() {
  DocumentTx* document = m_editeur.DocumentAttache();
  if (!document || m_cherche->text().isEmpty()) return false;
  // The namespace is needed: inside this class, the plain name means the method itself.
  if (RechercheTx::Suivant(*document, m_cherche->text(), Sensibilite())) return true;
  AfficherMessage(QStringLiteral("Le texte « ") + m_cherche->text() + QStringLiteral(" » est introuvable."), 0);
  return false;
}

void DialogueRechercheTx::Remplacer() {
  DocumentTx* document = m_editeur.DocumentAttache();
  if (!document) return;
  // The selection is replaced only if it matches the search text under the chosen case rule. A
  // first click with other text selected therefore just moves to the next match, and the following
  // click replaces it.
  const bool selectionne = document->SelText().compare(m_cherche->text(), Sensibilite()) == 0;
  if (selectionne && m_editeur.EditionPermise(document->SelStart(), document->SelStart() + document->SelLength()))
    document->SetSelText(m_remplace->text());
  Suivant();
}

int DialogueRechercheTx::ToutRemplacer() {
  DocumentTx* document = m_editeur.DocumentAttache();
  if (!document) return 0;
  // Matches the editor does not allow to be changed are left in place, without a message, and are
  // missing from the returned count.
  return RechercheTx::ToutRemplacer(*document, m_cherche->text(), m_remplace->text(), Sensibilite(),
                                    [this](int debut, int fin) { return m_editeur.EditionPermise(debut, fin); });
}

DialogueMiseEnPageTx::DialogueMiseEnPageTx(DocumentTx& document, int onglet, QWidget* parent)
    : QDialog(parent), m_document(document), m_onglets(new QTabWidget) {
  setWindowTitle(QStringLiteral("Mise en page"));
  // Same order as the labels below and as the pointers in Appliquer, since the three arrays are
  // paired by index.
  const double valeurs[] = {document.PageWidth, document.PageHeight, document.PageMarginL,
                            document.PageMarginR, document.PageMarginT, document.PageMarginB};
  const QString libelles[] = {QStringLiteral("Largeur du papier :"), QStringLiteral("Hauteur du papier :"),
                              QStringLiteral("Marge gauche :"),      QStringLiteral("Marge droite :"),
                              QStringLiteral("Marge haute :"),       QStringLiteral("Marge basse :")};
  auto* page = new QWidget;
  auto* formulaire = new QFormLayout(page);
  for (int k = 0; k < 6; ++k) {
    m_mesures[k] = new QDoubleSpinBox;
    // The first two measures are the paper's, from 50 to 1000 mm; the other four are margins, from
    // 0 to 200 mm.
    m_mesures[k]->setRange(k < 2 ? 50 : 0, k < 2 ? 1000 : 200);
    m_mesures[k]->setDecimals(1);
    m_mesures[k]->setSuffix(QStringLiteral(" mm"));
    m_mesures[k]->setValue(valeurs[k] / Tx::TwipsParMillimetre);
    formulaire->addRow(libelles[k], m_mesures[k]);
  }
  m_onglets->addTab(page, QStringLiteral("Marges et papier"));

  auto* parties = new QWidget;
  auto* colonne = new QVBoxLayout(parties);
  const QString noms[] = {QStringLiteral("En-tête"), QStringLiteral("Pied de page"),
                          QStringLiteral("Première page différente"), QStringLiteral("Pages paires différentes")};
  // The last two boxes each stand for a header and footer pair and are checked as soon as one of
  // the two exists.
  const bool presents[] = {document.Document(Tx::Entete) != nullptr, document.Document(Tx::PiedDePage) != nullptr,
                           document.Document(Tx::EntetePremiere) || document.Document(Tx::PiedPremiere),
                           document.Document(Tx::EntetePaire) || document.Document(Tx::PiedPaire)};
  for (int k = 0; k < 4; ++k) {
    m_parties[k] = new QCheckBox(noms[k]);
    m_parties[k]->setChecked(presents[k]);
    colonne->addWidget(m_parties[k]);
  }
  colonne->addStretch();
  m_onglets->addTab(parties, QStringLiteral("Entêtes et pieds de pages"));
  // These tabs hold only an explanation, but they count in the tab numbers that callers pass as
  // onglet.
  for (const QString& titre : {QStringLiteral("Colonnes"), QStringLiteral("Bordures de page")}) {
    auto* absent = new QLabel(QStringLiteral("Les documents n'ont qu'une colonne et pas de bordure de page."));
    absent->setWordWrap(true);
    m_onglets->addTab(absent, titre);
  }
  // An index out of range opens the nearest tab: 7 gives the last one, 3.
  m_onglets->setCurrentIndex(std::clamp(onglet, 0, 3));

  m_onglets->setUsesScrollButtons(false);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  // Here OK applies the changes itself before closing, so the caller need not call Appliquer.
  connect(boutons, &QDialogButtonBox::accepted, this, [this] {
    Appliquer();
    accept();
  });
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_onglets);
  disposition->addWidget(boutons);
}

void DialogueMiseEnPageTx::Appliquer() {
  double* champs[] = {&m_document.PageWidth,   &m_document.PageHeight, &m_document.PageMarginL,
                      &m_document.PageMarginR, &m_document.PageMarginT, &m_document.PageMarginB};
  for (int k = 0; k < 6; ++k) {
    const double twips = m_mesures[k]->value() * Tx::TwipsParMillimetre;
    // A value the box shows unchanged keeps its exact twips.
    if (std::abs(twips - *champs[k]) >= Tx::TwipsParMillimetre / 20) *champs[k] = twips;
  }
  // Each part is told its wanted state, whether or not it changed. The first-page box drives both
  // its header and its footer, and the even-page box does likewise.
  m_document.HeaderFooter(Tx::Entete, m_parties[0]->isChecked());
  m_document.HeaderFooter(Tx::PiedDePage, m_parties[1]->isChecked());
  m_document.HeaderFooter(Tx::EntetePremiere, m_parties[2]->isChecked());
  m_document.HeaderFooter(Tx::PiedPremiere, m_parties[2]->isChecked());
  m_document.HeaderFooter(Tx::EntetePaire, m_parties[3]->isChecked());
  m_document.HeaderFooter(Tx::PiedPaire, m_parties[3]->isChecked());
}
