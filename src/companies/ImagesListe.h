#pragma once
// The picture commands of the company screen that need the database or the
// settings: the query of the listed companies, exported or printed.

#include <QString>

namespace ImagesListe {

// Export: every column; print: the columns of the printed list.
enum class Usage { Export, Impression };

// The companies the tree lists: those of the search result when there is
// one (its numbers checked), otherwise those of the main-window filter,
// sorted by category then name.
QString RequeteListe(Usage usage, const QString& resultatRecherche, const QString& filtre);

}  // namespace ImagesListe
