/*
 * Turns the first record of the content analysis into box names paired with texts. Lire screens
 * out short pastes and runs the analysis; ChampsDepuisAnalyse cuts the result at the first CR LF
 * and matches its fields to kBoites by position.
 */
#include "import/LectureCollage.h"

#include "events/AnalyseContenu.h"

#include <QStringList>

namespace LectureCollage {

std::optional<QList<std::pair<QString, QString>>> ChampsDepuisAnalyse(const QString& resultat) {
  // Positions 8 and 9 (fax and mobile) have no box on the panel.
  static const char* const kBoites[16] = {"RaisonSociale", "Nom",   "Prenom",  "Fonction", "Adresse1", "CP",
                                          "Ville",         "Telephone", nullptr, nullptr,  "Email",    "SiteWeb",
                                          "Siret",         "Free1", "Naf",     "StatutJuridique"};
  const qsizetype fin = resultat.indexOf(QStringLiteral("\r\n"));
  const QStringList champs = (fin < 0 ? resultat : resultat.left(fin)).split(u';');
  if (champs.size() <= 11) return std::nullopt;
  QList<std::pair<QString, QString>> boites;
  // With a record of 13 fields, indexes 13 to 15 come out empty, so Free1, Naf and StatutJuridique
  // are still returned.
  for (int i = 0; i < 16; ++i)
    if (kBoites[i]) boites.append({QString::fromLatin1(kBoites[i]), i < champs.size() ? champs.at(i) : QString()});
  return boites;
}

std::optional<QList<std::pair<QString, QString>>> Lire(const QString& texte) {
  if (texte.size() <= 6) return std::nullopt;
  return ChampsDepuisAnalyse(AnalyseDesContenus::AnalyserContenu(texte));
}

}  // namespace LectureCollage
