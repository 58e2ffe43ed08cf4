#pragma once

class JsonWriter;

// The stage records of the stage catalogue, with every child record, as `dump stages` prints them.
void dumpStages(JsonWriter& j);
