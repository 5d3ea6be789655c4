#pragma once
// A diagnostic: downloads a showcase list in comma-separated form and logs each row.
#include <string>
#include <vector>

#include "common/CSVReader.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/Routine.h"

class xEmpty : public Quarn::Engine::Component {
public:
    std::string url;
    void Start() override;
    const std::vector<Quarn::CSVReader::Row>& List() const { return list; }
    static void Bind(Quarn::Engine::TypeBuilder<xEmpty>& type);

private:
    Quarn::Engine::Routine Fetch();
    std::vector<Quarn::CSVReader::Row> list;
};
