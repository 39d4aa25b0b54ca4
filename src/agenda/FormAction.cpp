#include "agenda/FormAction.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/OutilsFenetres.h"
#include "events/ModEvenements.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

FormAction::FormAction(QWidget* parent)
    : QWidget(parent),
      m_numEvt(Fenetres::NouvelleBoite(this, QStringLiteral("NumEvt"))),
      m_numSoc(Fenetres::NouvelleBoite(this, QStringLiteral("NumSoc"))),
      m_societe(Fenetres::NouvelleBoite(this, QStringLiteral("Société"))),
      m_utilisateur(Fenetres::NouvelleBoite(this, QStringLiteral("Utilisateur"))),
      m_date(Fenetres::NouvelleBoite(this, QStringLiteral("JourJ"))),
      m_heure(Fenetres::NouvelleBoite(this, QStringLiteral("Heure"))),
      m_typedAction(Fenetres::NouvelleBoite(this, QStringLiteral("TypedAction"))),
      m_texteAction(new QPlainTextEdit(this)),
      m_fait(new QCheckBox(QStringLiteral("Réalisée"), this)) {
  setWindowTitle(QStringLiteral("Action"));
  m_texteAction->setObjectName(QStringLiteral("TexteAction"));
  m_fait->setObjectName(QStringLiteral("Realise"));
  m_numEvt->hide();
  m_numSoc->hide();
  m_numSoc->setText(QStringLiteral("-1"));
  auto* disposition = new QFormLayout(this);
  disposition->addRow(QStringLiteral("Société"), m_societe);
  disposition->addRow(QStringLiteral("Utilisateur"), m_utilisateur);
  disposition->addRow(QStringLiteral("Date"), m_date);
  disposition->addRow(QStringLiteral("Heure"), m_heure);
  disposition->addRow(QStringLiteral("Type"), m_typedAction);
  disposition->addRow(m_texteAction);
  disposition->addRow(m_fait);
  resize(Twips::VersPixels(7000), Twips::VersPixels(5000));
}

void FormAction::AfficherItem(int numEvenement, bool) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Enregistrements evenement = base->OuvrirEnregistrements(
      QStringLiteral("SELECT e.*, s.RaisonSociale FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc WHERE e.Num = ?"),
      {numEvenement});
  if (evenement.EstFin()) return;
  const QString date = evenement.Texte(QStringLiteral("DateEvenement"));
  const QString detail = evenement.Texte(QStringLiteral("Detail"));
  m_numEvt->setText(QString::number(numEvenement));
  m_numSoc->setText(evenement.Texte(QStringLiteral("NumSoc")));
  m_societe->setText(evenement.Texte(QStringLiteral("RaisonSociale")));
  m_utilisateur->setText(evenement.Texte(QStringLiteral("Utilisateur")));
  m_date->setText(QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd/MM/yyyy")));
  m_heure->setText(date.mid(11, 5));
  m_typedAction->setText(TypeEvenement(detail));
  m_texteAction->setPlainText(detail);
  m_fait->setChecked(detail.contains(QStringLiteral("Tâche exécutée")));
  evenement.Fermer();
}
