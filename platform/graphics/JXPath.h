#pragma once
class JXPath
{
};
