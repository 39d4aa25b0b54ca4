#include "reporting/FormReporting.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kLignesAuPlus = 1000;
}  // namespace

FormReporting::FormReporting(QWidget* parent)
    : QWidget(parent), m_requete(new QPlainTextEdit(this)), m_resultat(new QTableWidget(this)) {
  setWindowTitle(QStringLiteral("Rapports"));
  m_requete->setObjectName(QStringLiteral("Requete"));
  m_resultat->setObjectName(QStringLiteral("Resultat"));
  m_resultat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_requete, 1);
  disposition->addWidget(m_resultat, 3);
  resize(Twips::VersPixels(12000), Twips::VersPixels(7500));
}

void FormReporting::AfficherRapport(const QString& nom) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QVariant contenu = base->Valeur(QStringLiteral("SELECT ContenuReq FROM Requetes WHERE NomReq = ?"), {nom}).valeur;
  if (!contenu.isValid() || contenu.isNull()) return;
  m_requete->setPlainText(contenu.toString());
  m_resultat->clear();
  m_resultat->setRowCount(0);
  // The saved SQL is the user's own: it runs as written.
  Enregistrements lignes = base->OuvrirEnregistrements(contenu.toString());
  QStringList colonnes;
  for (int i = 0; i < lignes.NombreChamps(); ++i) colonnes << lignes.NomChamp(i);
  m_resultat->setColumnCount(static_cast<int>(colonnes.size()));
  m_resultat->setHorizontalHeaderLabels(colonnes);
  for (int ligne = 0; !lignes.EstFin() && ligne < kLignesAuPlus; lignes.Suivant(), ++ligne) {
    m_resultat->insertRow(ligne);
    for (int i = 0; i < colonnes.size(); ++i) m_resultat->setItem(ligne, i, new QTableWidgetItem(lignes.Champ(i).toString()));
  }
  lignes.Fermer();
}
