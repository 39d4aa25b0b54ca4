#include "sales/FormAffaires.h"

#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"
#include "sales/SuiviAffaireVue.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

FormAffaires::FormAffaires(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Affaires"));
  Fenetres::NouvelleBoite(this, QStringLiteral("NumSoc"))->hide();
  m_listeSuivi = new QTreeWidget(this);
  m_listeSuivi->setObjectName(QStringLiteral("ListeSuivi"));
  m_listeSuivi->setHeaderHidden(true);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_listeSuivi);
  m_etat.UtilisateurFiltre = Principale::Utilisateur();
  m_rafraichissement = std::make_unique<Rafraichissement>(RangVue::Affaires, [this] { InitSuiviAffaire(); });
  connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, this, [this](int numSoc) {
    const int affichee = BoitesEcrans::Lire(this, QStringLiteral("NumSoc")).toInt();
    if (affichee > 0 && numSoc == affichee) m_rafraichissement->Demander();
  });
}

FormAffaires::~FormAffaires() = default;

void FormAffaires::InitSuiviAffaire() { (void)m_analyses.Demander(); }

void FormAffaires::Analyser() {
  m_etat.NumSoc = BoitesEcrans::Lire(this, QStringLiteral("NumSoc")).toLongLong();
  if (m_etat.NumSoc <= 0) return;
  EtapesVente::AssurerTexteParDefaut();
  EtapesVente::InitEtapes(Principale::Public.Texte(EtapesVente::kCle), m_etat.bande);
  auto base = OuvrirBase();
  if (!base) return;
  const std::optional<QList<AnalyseAffaire::Evenement>> journal = AnalyseAffaire::LireJournal(*base, m_etat.NumSoc);
  if (!journal) return;
  AnalyseAffaire::Donnees donnees;
  donnees.bande = m_etat.bande;
  donnees.dateDebut = m_etat.DateDebut;
  donnees.aujourdhui = Horloge::Aujourdhui();
  // Twips: 15 a pixel.
  donnees.largeurArbre = m_listeSuivi->viewport()->width() * 15;
  donnees.evenements = *journal;
  m_analyse = AnalyseAffaire::Analyser(donnees);
  AnalyseAffaire::Appliquer(m_analyse, m_etat);
  SuiviAffaireVue::Remplir(m_analyse, *m_listeSuivi);
}
