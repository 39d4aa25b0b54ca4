/*
 * Works out the state of the option and tick boxes from plain values, and runs the dialling test.
 * The box rules take a state and return the new one, touching no setting. The test does touch
 * shared settings: it overwrites those in Principale::Perso, dials, then puts them back.
 */
#include "settings/PagesCommunication.h"

#include "core/MessageBox.h"
#include "core/Principale.h"
#include "mail/Numerotation.h"

namespace PagesCommunication {

// Blank text gives 0 and "2" gives 2, while "3" and "abc" both give -1.
int OptionDuMode(const QString& typeEnvoi) {
  if (typeEnvoi.trimmed().isEmpty()) return 0;
  bool lu = false;
  const int mode = typeEnvoi.toInt(&lu);
  return lu && mode >= 0 && mode <= 2 ? mode : -1;
}

Suivi ApresInterroPOP3(Suivi) { return {true, true}; }

Suivi ApresInterroMSO(bool interroMSO, Suivi suivi) {
  if (interroMSO && !suivi.majSuivi) return {true, true};
  return suivi;
}

// Expects the boxes as they stand after the click: {true, false, true} with clique 2 becomes
// {false, false, true}, while a box just unticked, or an index outside 0 to 2, returns them
// unchanged.
Numerotation ApresClicNumerotation(Numerotation cases, int clique) {
  if (clique < 0 || clique > 2 || !cases[size_t(clique)]) return cases;
  Numerotation seule{};
  seule[size_t(clique)] = true;
  return seule;
}

namespace {

// The dialling settings given the test's values for its duration.
class ReglagesProvisoires {
 public:
  ReglagesProvisoires(const Numerotation& cases, const QString& commande) {
    // Saved in the order of kCles, before anything is overwritten, since the destructor restores
    // by the same index.
    for (const char* cle : kCles) m_coches << Principale::Perso.Coche(QString::fromLatin1(cle));
    m_commande = Principale::Perso.Texte(QStringLiteral("LDCommande"));
    // Only the third box counts: with either of the others ticked, or none, UtiliserSkype is set.
    const bool ligne = cases[2];
    Principale::Perso.DefinirCoche(QStringLiteral("Numeroteur"), 0);
    Principale::Perso.DefinirCoche(QStringLiteral("UtiliserSkype"), ligne ? 0 : 1);
    Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), ligne ? 1 : 0);
    Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), commande);
  }
  ~ReglagesProvisoires() {
    for (int i = 0; i < 3; ++i) Principale::Perso.DefinirCoche(QString::fromLatin1(kCles[i]), m_coches.at(i));
    Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), m_commande);
  }
  ReglagesProvisoires(const ReglagesProvisoires&) = delete;
  ReglagesProvisoires& operator=(const ReglagesProvisoires&) = delete;

 private:
  static constexpr const char* kCles[] = {"Numeroteur", "UtiliserSkype", "UtiliserXLite"};
  QList<int> m_coches;
  QString m_commande;
};

}  // namespace

bool TesterNumeroteur(const Numerotation& cases, const QString& commande) {
  bool lance = false;
  {
    // The inner block ends this object's life, so the saved settings are back before the failure
    // message opens.
    ReglagesProvisoires provisoires(cases, commande);
    lance = Numeroter(kNumeroEssai);
  }
  if (!lance) AfficherMessage(kEchecNumeroteur, 0);
  return lance;
}

}  // namespace PagesCommunication
