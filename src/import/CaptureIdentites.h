#pragma once
// The identities of the pages shown in the capture browser: the page's text
// cleaned and read by the content analysis, the lines new to the list, and
// the integration of a selected line as a company of category "CAPTURE SUR
// INTERNET" with its contact and creation event, or as the completion of the
// company of that name. Plain functions on texts and on a database.

#include <QSet>
#include <QString>
#include <QStringList>

class Base;

namespace CaptureIdentites {

inline const QString kCategorie = QStringLiteral("CAPTURE SUR INTERNET");
inline const QString kPasDeContact = QStringLiteral("Pas de contact identifié.");
// A line of the analysis is listed when it is longer than this.
inline constexpr int kLongueurMin = 20;

// The page's address, CR LF, then its body text, every line end CR LF.
QString TextePage(const QString& adresse, const QString& corps);
// " n " (n 1 to 9), "  n " (n 10 to 20) and "   + " become line breaks.
QString Nettoyer(QString texte);
// The analysis of the cleaned page text: its record lines longer than 20
// characters, in order.
QStringList Identites(const QString& textePage);
// Of an analysis result (lines ended by CR LF), the lines longer than 20
// characters.
QStringList Garder(const QString& analyse);

// The lines of List3, each once.
class ListeIdentites {
 public:
  // The lines not listed yet, in order, now counted as listed.
  QStringList Nouvelles(const QStringList& identites);
  void Vider() { m_connues.clear(); }
  qsizetype Nombre() const { return m_connues.size(); }

 private:
  QSet<QString> m_connues;
};

enum class Issue { Ignoree, Creee, Completee, Echec };
// Integrates one line in its own transaction: all of it or nothing. Ignored
// (nothing written) without a company name or with fewer than 12 fields.
Issue IntegrerIdentite(Base& base, const QString& ligne);

// The boxes the quick creation assistant receives for a line.
struct PourAssistant {
  QString raisonSociale, prenom, nom, fonction, adresse1, cp, ville, telephone, email, siteWeb;
};
PourAssistant VersAssistant(const QString& ligne);

// Writes the page text to Contenu.txt in the private temporary folder, each
// " RC " a line break, ended by CR LF; its path, or "" when it could not.
QString EcrireContenu(const QString& textePage);

}  // namespace CaptureIdentites
