#include "events/PanneauFinance.h"

#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"
#include "events/ElementsFinanciers.h"
#include "platform/Twips.h"
#include "sales/NomsVentes.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRoleNum = Qt::UserRole;

QFont PoliceFixe() {
  QFont police(QStringLiteral("Courier New"));
  police.setStyleHint(QFont::Monospace);
  police.setFixedPitch(true);
  police.setPointSizeF(8.25);
  return police;
}

QLabel* Lien(QWidget* parent, const QString& nom, const QString& texte) {
  auto* lien = new QLabel(u"<a href=\"#\">" + texte.toHtmlEscaped() + u"</a>", parent);
  lien->setObjectName(nom);
  lien->setCursor(Qt::PointingHandCursor);
  return lien;
}

}  // namespace

PanneauFinance::PanneauFinance(SocieteAffaires societe, QWidget* parent)
    : QGroupBox(QStringLiteral("Eléments financiers"), parent),
      m_societe(std::move(societe)),
      m_type(new QLineEdit(this)),
      m_deroulante(new QToolButton(this)),
      m_listeTypes(new QListWidget(this)),
      m_ht(new QLineEdit(this)),
      m_ttc(new QLineEdit(this)),
      m_valider(new QPushButton(QStringLiteral("Ok"), this)),
      m_entete(new QLabel(Finances::kEnteteLarge, this)),
      m_liste(new QListWidget(this)),
      m_nouvel(Lien(this, QStringLiteral("NouvelElementFinancier"), QStringLiteral("Nouvel élément financier..."))) {
  setObjectName(QStringLiteral("CadreFinance"));
  m_type->setObjectName(QStringLiteral("TypeDocument"));
  m_deroulante->setObjectName(QStringLiteral("ImageListeDeroulante7"));
  m_deroulante->setArrowType(Qt::DownArrow);
  m_deroulante->setAutoRaise(true);
  m_listeTypes->setObjectName(QStringLiteral("ListeTypeDoc"));
  m_listeTypes->addItems(Finances::kTypesDocument);
  m_listeTypes->setMaximumHeight(m_listeTypes->sizeHintForRow(0) * 5 + 2 * m_listeTypes->frameWidth());
  m_listeTypes->hide();
  m_ht->setObjectName(QStringLiteral("TotalHT"));
  m_ttc->setObjectName(QStringLiteral("TotalTTC"));
  m_valider->setObjectName(QStringLiteral("ValiderFinance"));
  m_entete->setObjectName(QStringLiteral("EnteteFinance"));
  m_liste->setObjectName(QStringLiteral("ListeFinance"));
  const QFont fixe = PoliceFixe();
  // The header's blanks were laid out for the panel's ordinary font, not
  // for the list's fixed pitch.
  m_liste->setFont(fixe);
  m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_liste->setUniformItemSizes(true);
  // The list shows the eleven newest documents, as InitFinance scrolls it.
  m_liste->setFixedHeight(QFontMetrics(fixe).lineSpacing() * Finances::kLignesVisibles + 2 * m_liste->frameWidth() +
                          m_liste->horizontalScrollBar()->sizeHint().height());
  // The header's width follows the panel's, never the other way round.
  m_entete->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_entete->setMinimumWidth(1);

  auto* saisie = new QGridLayout;
  saisie->addWidget(new QLabel(QStringLiteral("Saisie\nrapide"), this), 0, 0, 2, 1);
  saisie->addWidget(new QLabel(QStringLiteral("Document :"), this), 0, 1);
  auto* type = new QHBoxLayout;
  type->setSpacing(0);
  type->addWidget(m_type, 1);
  type->addWidget(m_deroulante);
  saisie->addLayout(type, 1, 1);
  saisie->addWidget(new QLabel(QStringLiteral("Total HT"), this), 0, 2);
  saisie->addWidget(m_ht, 1, 2);
  saisie->addWidget(new QLabel(QStringLiteral("TTC"), this), 0, 3);
  saisie->addWidget(m_ttc, 1, 3);
  saisie->addWidget(m_valider, 1, 4);
  saisie->addWidget(m_listeTypes, 2, 1);
  auto* disposition = new QVBoxLayout(this);
  disposition->addLayout(saisie);
  disposition->addWidget(m_entete);
  disposition->addWidget(m_liste);
  disposition->addWidget(m_nouvel);
  disposition->addStretch(1);

  connect(m_deroulante, &QToolButton::clicked, this, &PanneauFinance::ImageListeDeroulante_Click);
  connect(m_listeTypes, &QListWidget::itemClicked, this, &PanneauFinance::ListeTypeDoc_Click);
  connect(m_liste, &QListWidget::itemDoubleClicked, this, &PanneauFinance::ListeFinance_DblClick);
  connect(m_nouvel, &QLabel::linkActivated, this, &PanneauFinance::NouvelElementFinancier_Click);
  connect(m_valider, &QPushButton::clicked, this, &PanneauFinance::ValiderFinance_Click);
  // Enter in either amount box is the "Ok" button.
  connect(m_ht, &QLineEdit::returnPressed, this, &PanneauFinance::ValiderFinance_Click);
  connect(m_ttc, &QLineEdit::returnPressed, this, &PanneauFinance::ValiderFinance_Click);
  m_rafraichissement = std::make_unique<Rafraichissement>(RangVue::Finance, [this] {
    InitFinance();
    Q_EMIT Rafraichi();
  });
  connect(&Notificateur::Instance(), &Notificateur::FinanceModifiee, this, &PanneauFinance::FinanceModifiee);
}

PanneauFinance::~PanneauFinance() = default;

void PanneauFinance::FinanceModifiee(int numSoc) {
  const int affichee = m_societe.num ? m_societe.num().toInt() : 0;
  // 0: a change whose company the writer did not know.
  if (affichee > 0 && (numSoc == 0 || numSoc == affichee)) m_rafraichissement->Demander();
}

void PanneauFinance::InitFinance() {
  m_liste->clear();
  const QString num = m_societe.num();
  if (num.isEmpty()) return;
  const std::optional<QList<Finances::Document>> documents = Finances::LireDocumentsPartages(num.toLongLong());
  if (!documents) return;
  if (documents->isEmpty()) return;
  // One width for the whole fill: the panel does not change size meanwhile.
  const bool large = Finances::EstLarge(Twips::DepuisPixels(width()));
  m_liste->setUpdatesEnabled(false);
  for (const Finances::Document& document : *documents) {
    auto* ligne = new QListWidgetItem(Finances::Ligne(document, large), m_liste);
    ligne->setData(kRoleNum, qint32(document.num));
  }
  m_liste->setUpdatesEnabled(true);
  m_entete->setText(Finances::Entete(large));
  const int haut = Finances::PremiereLigneVisible(m_liste->count());
  if (haut > 0) m_liste->scrollToItem(m_liste->item(haut), QAbstractItemView::PositionAtTop);
}

void PanneauFinance::ListeFinance_DblClick() {
  const QListWidgetItem* ligne = m_liste->currentItem();
  if (!ligne || !ligne->isSelected()) return;
  const QString numero = QString::number(ligne->data(kRoleNum).toInt());
  Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
  Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom);
  Fenetres::Appeler(NomsVentes::FormDetailFinance::Nom, NomsVentes::FormDetailFinance::OuvrirDocument, numero);
}

void PanneauFinance::ImageListeDeroulante_Click() { m_listeTypes->setVisible(!m_listeTypes->isVisible()); }

void PanneauFinance::ListeTypeDoc_Click() {
  if (const QListWidgetItem* choisi = m_listeTypes->currentItem()) m_type->setText(choisi->text());
  m_listeTypes->hide();
}

void PanneauFinance::NouvelElementFinancier_Click() {
  if (m_societe.num().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez sélectionner une société"), 0);
    return;
  }
  if (!Habilitation(Droit::CreationEvenements)) {
    AfficherMessage(Finances::kTexteDroits, 0);
    return;
  }
  Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
  Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom);
  Fenetres::Appeler(NomsVentes::FormDetailFinance::Nom, NomsVentes::FormDetailFinance::NouveauDocument,
                    m_societe.raisonSociale(), m_societe.adresse ? m_societe.adresse() : QString());
}

void PanneauFinance::ValiderFinance_Click() {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Finances::SaisieRapide saisie{m_type->text(), m_ht->text(), m_ttc->text(), m_societe.num().toLongLong(),
                                m_societe.raisonSociale()};
  const Finances::ResultatSaisie resultat = Finances::Enregistrer(*base, saisie);
  switch (resultat.issue) {
    case Finances::IssueSaisie::SansEffet:
      return;
    case Finances::IssueSaisie::MontantManquant:
      AfficherMessage(Finances::kTexteMontantManquant, 0);
      return;
    case Finances::IssueSaisie::DroitsInsuffisants:
      AfficherMessage(Finances::kTexteDroits, 0);
      return;
    case Finances::IssueSaisie::MontantIncorrect:
      AfficherMessage(Finances::kTexteMontantIncorrect, 0);
      return;
    case Finances::IssueSaisie::EchecEcriture:
      AfficherMessage(QStringLiteral("L'élément financier n'a pas pu être enregistré.\r\n") + resultat.erreur, 0);
      return;
    case Finances::IssueSaisie::Enregistree:
      break;
  }
  // The list and the follow-up show the new document and its journal line
  // on the writers' signals.
  m_ht->clear();
  m_ttc->clear();
  m_type->clear();
  Finances::Annoncer(saisie);
}
